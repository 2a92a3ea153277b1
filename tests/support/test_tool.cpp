// kestrova-test-tool: a stand-in outside program for the runner's tests. Its arguments are steps
// carried out in order:
//   exit N            end with code N
//   sleep MS          sleep MS milliseconds
//   crash             end abnormally (std::abort)
//   stdout N          write N bytes to standard output
//   stderr N          write N bytes to standard error
//   say TEXT          write TEXT and a line break to standard error
//   input FILE        read standard input to its end and write what it gave to FILE
//   pid FILE          write the process ID to FILE
//   cwd FILE          write the current folder to FILE
//   fds FILE          write the open descriptors (names in /proc/self/fd), one a line, to FILE
//   signals FILE      write the blocked and the ignored signals (from /proc/self/status) to FILE
//   grandchild MS     start a grandchild that runs MS ms holding the standard streams (POSIX)
//   family FILE       start a grandchild that runs until it is killed, and write its process ID
//                     to FILE (POSIX)
//   writer FILE       write to FILE the process ID of a grandchild that then appends a line to
//                     FILE every 10 ms until it is killed (POSIX)
//   lock FILE         lock the whole of FILE (made if missing) until the tool ends, as the
//                     program's folder lock does: LockFileEx on Windows, an OFD lock elsewhere
//   then PROGRAM      run PROGRAM with the arguments that the tool was given (see below), wait
//                     for it and end with its exit code
// When the first argument is no step, the tool carries out the steps written in
// "test-tool-steps.txt" in its current folder (words between blanks), its arguments kept for
// `then`: so it stands in the place of a tool that a program calls with words of its own. Without
// that file it writes its arguments, one a line, to "tool-args.txt" there and ends with 0. After
// the last step it ends with 0.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <process.h>
#include <windows.h>
#define getpid _getpid
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

void Sleep(long ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void WriteBytes(std::FILE* stream, long count) {
  const std::string chunk(64 * 1024, 'x');
  while (count > 0) {
    const size_t n = static_cast<size_t>(std::min<long>(count, static_cast<long>(chunk.size())));
    if (std::fwrite(chunk.data(), 1, n, stream) != n)
      std::exit(3);
    count -= static_cast<long>(n);
  }
  std::fflush(stream);
}

void WriteFileText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::trunc);
  out << text;
  if (!out.good())
    std::exit(4);
}

std::string OpenDescriptors() {
  std::string list;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error))
    list += entry.path().filename().string() + "\n";
  return list;
}

// The "SigBlk:" and "SigIgn:" lines of /proc/self/status.
std::string SignalState() {
  std::ifstream status("/proc/self/status");
  std::string state;
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("SigBlk:") || line.starts_with("SigIgn:"))
      state += line + "\n";
  }
  return state;
}

void StartGrandchild(long ms) {
#ifdef _WIN32
  (void)ms;
  std::exit(5);
#else
  const pid_t pid = fork();
  if (pid == 0) {
    Sleep(ms);
    _exit(0);
  }
  if (pid < 0)
    std::exit(5);
#endif
}

// Ends the tool with 6 when the lock cannot be had; the lock stays until the tool ends.
void LockWhole(const std::string& path) {
#ifdef _WIN32
  const HANDLE file = ::CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  OVERLAPPED whole{};
  if (file == INVALID_HANDLE_VALUE ||
      !::LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD,
                    MAXDWORD, &whole))
    std::exit(6);
#else
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT, 0644);
  struct flock whole {};
  whole.l_type = F_WRLCK;
  whole.l_whence = SEEK_SET;
  if (fd < 0 || ::fcntl(fd, F_OFD_SETLK, &whole) != 0)
    std::exit(6);
#endif
}

bool IsStep(std::string_view word) {
  for (std::string_view step :
       {"exit", "sleep", "crash", "stdout", "stderr", "say", "input", "pid", "cwd", "fds",
        "signals", "grandchild", "family", "writer", "lock", "then"}) {
    if (word == step)
      return true;
  }
  return false;
}

// Runs `program` with `given`, waits for it and returns its exit code.
int RunProgram(const std::string& program, const std::vector<std::string>& given) {
#ifdef _WIN32
  // _spawnv joins the words with blanks as they are: each word with a blank is quoted.
  std::vector<std::string> words = {program};
  for (const std::string& word : given)
    words.push_back(word.find(' ') == std::string::npos ? word : "\"" + word + "\"");
  std::vector<const char*> argv;
  for (const std::string& word : words)
    argv.push_back(word.c_str());
  argv.push_back(nullptr);
  const intptr_t code = ::_spawnv(_P_WAIT, program.c_str(), argv.data());
  return code < 0 ? 127 : static_cast<int>(code);
#else
  std::vector<char*> argv = {const_cast<char*>(program.c_str())};
  for (const std::string& word : given)
    argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  ::execv(program.c_str(), argv.data());
  return 127;
#endif
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::vector<std::string> given;
  if (args.empty() || !IsStep(args[0])) {
    std::ifstream stepsFile("test-tool-steps.txt");
    if (!stepsFile) {
      std::string text;
      for (const std::string& arg : args)
        text += arg + "\n";
      WriteFileText("tool-args.txt", text);
      return 0;
    }
    given = std::move(args);
    args.assign(std::istream_iterator<std::string>(stepsFile), {});
  }
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& step = args[i];
    const auto operand = [&]() -> const std::string& {
      if (i + 1 >= args.size()) {
        std::cerr << "test tool: " << step << " needs an operand\n";
        std::exit(2);
      }
      return args[++i];
    };
    if (step == "exit") {
      return std::atoi(operand().c_str());
    } else if (step == "sleep") {
      Sleep(std::atol(operand().c_str()));
    } else if (step == "crash") {
#ifdef _WIN32
      // There abort() is an ordinary exit with code 3; a crash is an unhandled exception.
      ::RaiseException(EXCEPTION_ACCESS_VIOLATION, EXCEPTION_NONCONTINUABLE, 0, nullptr);
#endif
      std::abort();
    } else if (step == "stdout") {
      WriteBytes(stdout, std::atol(operand().c_str()));
    } else if (step == "stderr") {
      WriteBytes(stderr, std::atol(operand().c_str()));
    } else if (step == "say") {
      std::cerr << operand() << std::endl;
    } else if (step == "input") {
      const std::string given(std::istreambuf_iterator<char>(std::cin), {});
      WriteFileText(operand(), given);
    } else if (step == "pid") {
      WriteFileText(operand(), std::to_string(getpid()));
    } else if (step == "cwd") {
      WriteFileText(operand(), std::filesystem::current_path().string());
    } else if (step == "fds") {
      const std::string list = OpenDescriptors();
      WriteFileText(operand(), list);
    } else if (step == "signals") {
      WriteFileText(operand(), SignalState());
    } else if (step == "grandchild") {
      StartGrandchild(std::atol(operand().c_str()));
    } else if (step == "family") {
#ifdef _WIN32
      std::exit(5);
#else
      const pid_t grandchild = fork();
      if (grandchild == 0) {
        for (;;)
          ::pause();
      }
      WriteFileText(operand(), std::to_string(grandchild));
#endif
    } else if (step == "writer") {
#ifdef _WIN32
      std::exit(5);
#else
      const std::string file = operand();
      int written[2];
      if (::pipe(written) != 0)
        std::exit(5);
      const pid_t writer = fork();
      if (writer == 0) {
        // Once the tool has written the process ID: the end of the pipe.
        ::close(written[1]);
        char ignored;
        while (::read(written[0], &ignored, 1) > 0) {
        }
        std::ofstream out(file, std::ios::app);
        for (;;) {
          out << "still writing\n" << std::flush;
          Sleep(10);
        }
      }
      if (writer < 0)
        std::exit(5);
      WriteFileText(file, std::to_string(writer) + "\n");
      ::close(written[1]);
      ::close(written[0]);
#endif
    } else if (step == "lock") {
      LockWhole(operand());
    } else if (step == "then") {
      const std::string program = operand();
      return RunProgram(program, given);
    } else {
      std::cerr << "test tool: unknown step " << step << "\n";
      return 2;
    }
  }
  return 0;
}

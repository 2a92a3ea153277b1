// Starting and waiting for an outside program on Windows: CreateProcessW with a show-window
// mode, then the waits for input idle, for the process and for its main thread.

#include "win32.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <system_error>
#include <utility>

#include "runner.h"
#include "runner_platform.h"
#include "text.h"
#include "win_error.h"

namespace kestrova {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

namespace {

using win::FromCreateFile;
using win::UniqueHandle;
using Obstacle = RunResult::Obstacle;

// CreateFileW's INVALID_HANDLE_VALUE becomes an empty handle.
DWORD Bound(milliseconds wait) {
  return static_cast<DWORD>(std::clamp<milliseconds::rep>(wait.count(), 0, INFINITE - 1));
}

// A file in the temporary folder for a hidden program's output and error output: a file rather
// than a pipe, so that a program writing megabytes never blocks, a grandchild holding it never
// delays us, and a program that outlasts us never fails on a write.
// The handle can be inherited (it is handed to that one program only) and the file goes away
// with its last handle.
struct ErrorCapture {
  UniqueHandle handle;
  std::wstring name;
};

ErrorCapture OpenErrorCapture() {
  wchar_t folder[MAX_PATH + 1] = {};
  wchar_t name[MAX_PATH + 1] = {};
  const DWORD length = ::GetTempPathW(MAX_PATH + 1, folder);
  if (length == 0 || length > MAX_PATH || ::GetTempFileNameW(folder, L"kes", 0, name) == 0)
    return {};
  SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  UniqueHandle handle = FromCreateFile(::CreateFileW(
      name, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inheritable,
      OPEN_EXISTING, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
  if (!handle) {
    ::DeleteFileW(name);
    return {};
  }
  return {std::move(handle), name};
}

// The last part of what the program wrote, read through a handle of our own so that the
// program's file position (shared by the inherited handle) is left alone.
std::string ReadTail(const ErrorCapture& capture, size_t limit) {
  if (!capture.handle)
    return {};
  const UniqueHandle reader = FromCreateFile(::CreateFileW(
      capture.name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  LARGE_INTEGER size{};
  if (!reader || !::GetFileSizeEx(reader.get(), &size) || size.QuadPart <= 0)
    return {};
  // One byte more than kept, so that Tail() can tell where a character starts.
  const int64_t keep = std::min<int64_t>(size.QuadPart, static_cast<int64_t>(limit) + 1);
  LARGE_INTEGER start{};
  start.QuadPart = size.QuadPart - keep;
  if (!::SetFilePointerEx(reader.get(), start, nullptr, FILE_BEGIN))
    return {};
  std::string text(static_cast<size_t>(keep), '\0');
  DWORD done = 0;
  if (!::ReadFile(reader.get(), text.data(), static_cast<DWORD>(text.size()), &done, nullptr))
    return {};
  text.resize(done);
  return runner_detail::Tail(text, limit);
}

// The attribute list that limits what a started program inherits to the handles named in it.
class InheritOnly {
 public:
  explicit InheritOnly(std::vector<HANDLE> handles) : handles_(std::move(handles)) {
    SIZE_T size = 0;
    ::InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    storage_ = std::make_unique<unsigned char[]>(size);
    auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage_.get());
    if (!::InitializeProcThreadAttributeList(list, 1, 0, &size))
      return;
    list_ = list;
    if (!::UpdateProcThreadAttribute(list_, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, handles_.data(),
                                     handles_.size() * sizeof(HANDLE), nullptr, nullptr)) {
      ::DeleteProcThreadAttributeList(list_);
      list_ = nullptr;
    }
  }
  ~InheritOnly() {
    if (list_ != nullptr)
      ::DeleteProcThreadAttributeList(list_);
  }
  InheritOnly(const InheritOnly&) = delete;
  InheritOnly& operator=(const InheritOnly&) = delete;

  LPPROC_THREAD_ATTRIBUTE_LIST get() const { return list_; }

 private:
  std::vector<HANDLE> handles_;
  std::unique_ptr<unsigned char[]> storage_;
  LPPROC_THREAD_ATTRIBUTE_LIST list_ = nullptr;
};

// How an ended process ended: an exit code, or an exception that the program did not handle
// (Windows ends such a process with the exception's NTSTATUS code as its exit code).
void SetEnding(RunResult& result, DWORD code) {
  if ((code & 0xF0000000u) != 0xC0000000u) {
    result.status = RunResult::Status::Exited;
    result.exitCode = static_cast<int>(code);
    return;
  }
  result.status = RunResult::Status::Crashed;
  result.ending = RunResult::Ending::Exception;
  result.exception = code;
}

}  // namespace

bool runner_detail::StartsInConsoleWindow(const fs::path&, const Command& command) {
  return command.mode == WindowMode::Shown;
}

RunResult runner_detail::Start(const fs::path& dataFolder, const fs::path& file,
                               const Command& command, const Waits& waits,
                               const std::function<void()>& meanwhile) {
  const std::string& program = command.program;
  const bool console = StartsInConsoleWindow(file, command);
  // The program starts in the data folder, so that path must not depend on our current folder.
  std::error_code error;
  const fs::path folder = fs::absolute(dataFolder.empty() ? fs::path(".") : dataFolder, error);
  if (error)
    return NotStarted(program, Obstacle::System, error.message());

  const std::wstring application = file.wstring();
  const std::wstring currentFolder = folder.wstring();
  std::wstring commandLine = PathFromUtf8(CommandLineOf(command)).wstring();

  STARTUPINFOEXW startup{};
  startup.StartupInfo.cb = sizeof(STARTUPINFOW);
  startup.StartupInfo.dwFlags = STARTF_USESHOWWINDOW;
  startup.StartupInfo.wShowWindow = console ? SW_SHOWNORMAL : SW_HIDE;
  DWORD flags = NORMAL_PRIORITY_CLASS | CREATE_UNICODE_ENVIRONMENT;
  BOOL inherit = FALSE;

  // Hidden: no console window; input is empty, output and error output go into a file that only
  // this program inherits. Shown: a console window of its own, where it reads and writes.
  ErrorCapture capture;
  UniqueHandle nul;
  std::unique_ptr<InheritOnly> inheritOnly;
  if (!console) {
    flags |= CREATE_NO_WINDOW;
    capture = OpenErrorCapture();
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    nul = FromCreateFile(::CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable,
                                       OPEN_EXISTING, 0, nullptr));
    if (nul) {
      HANDLE output = capture.handle ? capture.handle.get() : nul.get();
      std::vector<HANDLE> handles{nul.get()};
      if (output != nul.get())
        handles.push_back(output);
      inheritOnly = std::make_unique<InheritOnly>(std::move(handles));
      if (inheritOnly->get() != nullptr) {
        startup.StartupInfo.cb = sizeof(STARTUPINFOEXW);
        startup.StartupInfo.dwFlags |= STARTF_USESTDHANDLES;
        startup.StartupInfo.hStdInput = nul.get();
        startup.StartupInfo.hStdOutput = output;
        startup.StartupInfo.hStdError = output;
        startup.lpAttributeList = inheritOnly->get();
        flags |= EXTENDED_STARTUPINFO_PRESENT;
        inherit = TRUE;
      }
    }
  } else {
    flags |= CREATE_NEW_CONSOLE;
  }

  // A command that is stopped when its waits run out runs in a job that ends it, and whatever it
  // started, when the job's last handle closes: at the end of this call, or with our process.
  UniqueHandle job;
  if (command.stopWhenWaitsRunOut) {
    job = UniqueHandle(::CreateJobObjectW(nullptr, nullptr));
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (!job || !::SetInformationJobObject(job.get(), JobObjectExtendedLimitInformation, &limits,
                                           sizeof limits)) {
      const DWORD failed = ::GetLastError();
      return NotStarted(program, Obstacle::System, win::ErrorText(failed, program));
    }
    flags |= CREATE_SUSPENDED;
  }

  PROCESS_INFORMATION started{};
  if (!::CreateProcessW(application.c_str(), commandLine.data(), nullptr, nullptr, inherit, flags,
                        nullptr, currentFolder.c_str(), &startup.StartupInfo, &started)) {
    const DWORD failed = ::GetLastError();
    return NotStarted(program, Obstacle::System, win::ErrorText(failed, program));
  }
  UniqueHandle process(started.hProcess);
  UniqueHandle thread(started.hThread);
  if (job) {
    if (!::AssignProcessToJobObject(job.get(), process.get())) {
      const DWORD failed = ::GetLastError();
      ::TerminateProcess(process.get(), 1);
      ::WaitForSingleObject(process.get(), INFINITE);
      return NotStarted(program, Obstacle::System, win::ErrorText(failed, program));
    }
    ::ResumeThread(thread.get());
  }
  // Our copies of what the program inherited are no longer needed.
  nul.reset();
  inheritOnly.reset();
  if (meanwhile)
    meanwhile();

  RunResult result;
  result.program = program;
  ::WaitForInputIdle(process.get(), Bound(waits.inputIdle));  // ends at once for a console program
  ::WaitForSingleObject(process.get(), Bound(waits.process));
  ::WaitForSingleObject(thread.get(), Bound(waits.thread));

  // Whether it ended is asked of the process itself: an exit code of STILL_ACTIVE (259) alone
  // cannot tell a running program from one that ended with 259.
  DWORD code = 0;
  if (::WaitForSingleObject(process.get(), 0) != WAIT_OBJECT_0) {
    if (job) {
      // The whole job, so that nothing it started writes on after the run.
      ::TerminateJobObject(job.get(), 1);
      ::WaitForSingleObject(process.get(), INFINITE);
      result.status = RunResult::Status::Stopped;
    } else {
      result.status = RunResult::Status::StillRunning;
    }
    result.waited = waits.process + waits.thread;
  } else if (!::GetExitCodeProcess(process.get(), &code)) {
    result.status = RunResult::Status::Crashed;
    result.ending = RunResult::Ending::Unknown;
  } else {
    SetEnding(result, code);
  }
  // The process handle first, then the thread handle; a program still running runs on.
  process.reset();
  thread.reset();

  result.output = ReadTail(capture, runner_detail::kOutputLimit);
  return result;
}

namespace runner_detail {

std::optional<fs::path> FindOnPath(std::string_view name) {
  const DWORD size = ::GetEnvironmentVariableW(L"PATH", nullptr, 0);
  if (size == 0)
    return std::nullopt;
  std::wstring folders(size, L'\0');
  folders.resize(::GetEnvironmentVariableW(L"PATH", folders.data(), size));

  // As Windows' own search does, a name without an extension is also tried with ".exe".
  const fs::path file = PathFromUtf8(name);
  std::vector<fs::path> names{file};
  if (!file.has_extension())
    names.push_back(fs::path(file).replace_extension(".exe"));

  size_t start = 0;
  while (start < folders.size()) {
    size_t end = folders.find(L';', start);
    if (end == std::wstring::npos)
      end = folders.size();
    std::wstring folder = folders.substr(start, end - start);
    start = end + 1;
    // An entry may be quoted; an empty one names no folder.
    folder.erase(std::remove(folder.begin(), folder.end(), L'"'), folder.end());
    if (folder.empty())
      continue;
    for (const fs::path& candidate : names) {
      std::error_code error;
      const fs::path path = fs::path(folder) / candidate;
      if (fs::is_regular_file(path, error))
        return path;
    }
  }
  return std::nullopt;
}

}  // namespace runner_detail

}  // namespace kestrova

#include <windows.h>

#include <memory>

#include "runner.h"
#include "test_support.h"
#include "text.h"

namespace kestrova::testing {

namespace fs = std::filesystem;

namespace {

// The engine keeps its handle wrapper to itself; the tests' processes need only this.
struct HandleCloser {
  void operator()(HANDLE handle) const {
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE)
      ::CloseHandle(handle);
  }
};
using UniqueHandle = std::unique_ptr<void, HandleCloser>;

UniqueHandle OpenInheritable(const fs::path& path, DWORD access, DWORD disposition) {
  SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE handle = ::CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                &inheritable, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  return UniqueHandle(handle == INVALID_HANDLE_VALUE ? nullptr : handle);
}

// What a program wrote in the C runtime's text mode, read back as text: "\r\n" is a line break.
std::string ReadText(const fs::path& file) {
  std::string text = ReadFile(file);
  std::string lines;
  lines.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
      lines += text[i];
  }
  return lines;
}

}  // namespace

ProcessResult RunProcess(const std::vector<std::string>& argv, const fs::path& workingFolder) {
  ProcessResult result;
  TempFolder capture;
  const fs::path outPath = capture / "out";
  const fs::path errPath = capture / "err";
  {
    const UniqueHandle in = OpenInheritable(L"NUL", GENERIC_READ, OPEN_EXISTING);
    const UniqueHandle out = OpenInheritable(outPath, GENERIC_WRITE, CREATE_ALWAYS);
    const UniqueHandle err = OpenInheritable(errPath, GENERIC_WRITE, CREATE_ALWAYS);
    if (!in || !out || !err) {
      result.err = "cannot open the output files for " + argv[0];
      return result;
    }

    // The engine's quoting: every word comes back unchanged to the program's C runtime.
    std::wstring commandLine =
        PathFromUtf8(CommandLineOf({argv[0], {argv.begin() + 1, argv.end()}})).wstring();
    const std::wstring program = PathFromUtf8(argv[0]).wstring();
    const std::wstring folder = fs::absolute(workingFolder).wstring();

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in.get();
    startup.hStdOutput = out.get();
    startup.hStdError = err.get();
    PROCESS_INFORMATION started{};
    if (!::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                          CREATE_NO_WINDOW, nullptr, folder.c_str(), &startup, &started)) {
      result.err = "cannot start " + argv[0];
      return result;
    }
    const UniqueHandle process(started.hProcess);
    const UniqueHandle thread(started.hThread);
    ::WaitForSingleObject(process.get(), INFINITE);
    DWORD code = 0;
    if (::GetExitCodeProcess(process.get(), &code) && (code & 0xF0000000u) != 0xC0000000u)
      result.exitCode = static_cast<int>(code);
  }
  result.out = ReadText(outPath);
  result.err = ReadText(errPath);
  return result;
}

}  // namespace kestrova::testing

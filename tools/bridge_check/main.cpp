// quelmar-bridge-check: runs bridge operations, listed one per line in a calls file, through the JNI bridge
// against the Java classes on a class path, and prints each answer as a JSON line. For checking a build of
// the native library's bridge class against the contract without a phone.

#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "platform/android/AndroidBridge.h"
#include "platform/android/JavaVm.h"
#include "platform/android/host/EmbeddedJavaVm.h"
#include "tools/bridge_check/CallDispatcher.h"

namespace {

constexpr int EXIT_FAILED = 1;
constexpr int EXIT_USAGE = 2;

struct CommandLine {
  std::string classPath;
  std::string callsFile;
};

void PrintUsage(std::ostream& out) {
  out << "usage: quelmar-bridge-check --classpath DIR --calls FILE\n"
         "\n"
         "Starts a Java VM with DIR as class path and runs each line of FILE, a JSON object such as\n"
         "  {\"op\": \"ShowInterAds\", \"args\": [9999]}\n"
         "through the bridge to com.pelko.lib.AndroidBridge, printing {\"op\": NAME, \"result\": VALUE} per call\n"
         "(null for operations without an answer). Bad lines are reported on standard error with their line\n"
         "number; the other lines still run. Log lines also go to standard error.\n"
         "\n"
         "Exit status: 0 when every line ran and every call reached Java; 1 when a line was bad, a call\n"
         "failed on the Java side (class or method missing, an exception) or the VM or FILE could not be\n"
         "opened; 2 for bad arguments.\n"
         "\n"
         "Operations:";
  for (auto name : tools::CallDispatcher::OperationNames()) out << ' ' << name;
  out << '\n';
}

// Empty when the arguments are not usable.
std::optional<CommandLine> ParseCommandLine(int argc, char** argv) {
  CommandLine line;
  for (int i = 1; i < argc; ++i) {
    std::string_view flag = argv[i];
    if ((flag == "--classpath" || flag == "--calls") && i + 1 < argc) {
      (flag == "--classpath" ? line.classPath : line.callsFile) = argv[++i];
    } else {
      return std::nullopt;
    }
  }
  if (line.classPath.empty() || line.callsFile.empty()) return std::nullopt;
  return line;
}

const char* LevelPrefix(engine::LogLevel level) {
  switch (level) {
    case engine::LogLevel::Info:
      return "";
    case engine::LogLevel::Warning:
      return "[warning] ";
    case engine::LogLevel::Error:
      return "[error] ";
  }
  return "";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
    PrintUsage(std::cout);
    return 0;
  }
  auto commandLine = ParseCommandLine(argc, argv);
  if (!commandLine) {
    PrintUsage(std::cerr);
    return EXIT_USAGE;
  }

  // Standard output carries only the answers. A call that failed on the Java side (class or method
  // missing, an exception) logs an error, and fails the check.
  std::size_t failedCalls = 0;
  engine::Log::SetConsoleOutput(false);
  engine::Log::AddSink([&failedCalls](const engine::LogRecord& record) {
    std::cerr << LevelPrefix(record.level) << record.text << '\n';
    if (record.level == engine::LogLevel::Error) ++failedCalls;
  });

  std::ifstream calls(commandLine->callsFile);
  if (!calls) {
    std::cerr << "quelmar-bridge-check: cannot read " << commandLine->callsFile << '\n';
    return EXIT_FAILED;
  }
  auto started = android::StartEmbeddedJavaVm({commandLine->classPath, {}});
  if (started.vm == nullptr) {
    std::cerr << "quelmar-bridge-check: " << started.error << '\n';
    return EXIT_FAILED;
  }

  std::size_t badLines = 0;
  {
    android::AndroidBridge bridge;
    tools::CallDispatcher dispatcher(bridge);
    badLines = dispatcher.DispatchAll(calls, std::cout, std::cerr);
  }
  android::SetJavaVM(nullptr);
  started.vm->DestroyJavaVM();
  return badLines == 0 && failedCalls == 0 ? 0 : EXIT_FAILED;
}

// The program's start until its login dialog shows, each start a process of
// its own (the bench runs itself again and, before its harness starts, takes
// the steps the program's main() takes, from the program folder the build
// made, with the user's folders in a home of its own), timed from the
// process started until the dialog has painted; against the toolkit's own
// start in the same way: a small program of its own (vyr_bench_bare_start,
// linked with the toolkit alone) until a first empty dialog has painted
// ("vs_bare_start", aim <= 2). The first start, which makes the database, is
// printed apart; the ratio is of the medians of later starts, in turns with
// the bare ones. The peak resident memory of the started process is printed
// beside.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/Global.h"
#include "mainwindow/ui/ProgramApplication.h"
#include "mainwindow/ui/ProgramWiring.h"
#include "mainwindow/ui/VYRFrm.h"
#include "platform/interaction/ui/QtClipboard.h"
#include "platform/interaction/ui/QtTranslations.h"
#include "platform/interaction/ui/QtUiPort.h"
#include "shell/about/ui/FormSplash.h"
#include "shell/instance/ui/MainInstance.h"

#include "BenchChildStart.h"
#include "BenchMessages.h"
#include "BenchTiming.h"
#include "BenchWindows.h"

namespace {

constexpr const char* kChildMode = "VYR_BENCH_START";

// In the started process: once a dialog of that name has painted, its
// peak memory is written out and the process ends there.
void EndWhenShown(const QString& dialogName) {
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, [poll, dialogName] {
    QWidget* dialog = QApplication::activeModalWidget();
    if (const auto* box = qobject_cast<QMessageBox*>(dialog)) {
      // The start stopped at a question the bench cannot answer.
      std::printf("%s%s\n", vyr::bench::kMessageLine, box->text().simplified().toStdString().c_str());
      std::fflush(stdout);
      ::_exit(1);
    }
    if (dialog == nullptr || dialog->objectName() != dialogName || !dialog->isVisible()) return;
    poll->stop();
    auto* painted = new vyr::bench::PaintWatch(dialog);
    dialog->update();
    painted->Wait();
    std::printf("shown %ld\n", vyr::bench::StatusKilobytes("VmHWM"));
    std::fflush(stdout);
    ::_exit(0);
  });
  poll->start(1);
}

// The steps of the program's main() up to its event loop.
[[noreturn]] void StartProgram() {
  static int argc = 1;
  static char name[] = "vyr";
  static char* argv[] = {name, nullptr};
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  vyr::TProgramApplication application(argc, argv);
  vyr::ResetGlobalState();
  vyr::Global.LocaleCountryCode = "886";
  vyr::InstallQtTranslations(vyr::Global.LocaleCountryCode);
  vyr::SetUpProgramPaths(std::string(VYR_PROGRAM_FOLDER) + "vyr");
  vyr::Global.ProgramArguments = {};
  vyr::InstallUiPort(std::make_shared<vyr::QtUiPort>());
  vyr::InstallClipboard(std::make_shared<vyr::QtClipboard>());
  vyr::InstallProgramHooks();
  QApplication::setApplicationDisplayName(QStringLiteral("DAZU"));
  EndWhenShown(QStringLiteral("LoginFrm"));
  std::unique_ptr<vyr::TFormSplash> splash = vyr::ShowSplashForm();
  vyr::TVYRFrm mainWindow;
  vyr::TMainInstance instance(&mainWindow, {});
  const bool started = mainWindow.FormCreate();
  splash.reset();
  if (started) {
    mainWindow.showMaximized();
    application.exec();
  }
  std::printf("no login dialog\n");
  std::fflush(stdout);
  ::_exit(1);
}

double ChildrenCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

struct StartFigures {
  vyr::bench::Timing Time;
  long PeakKb = 0;
  bool Shown = false;
};

// Runs the bench again as the program (or the bare start's program), in the
// home given, and times it until it says its dialog painted. The runtime
// folder is the home's own too: the program hands its start over to a copy
// of it already running for the user (found by that folder), and one the
// user runs on this machine must not take the bench's starts.
StartFigures StartChild(bool program, const std::filesystem::path& home) {
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const std::string run = program ? std::string(kChildMode) + "=program exec '" + self + "'"
                                  : std::string("exec '") + VYR_BENCH_BARE_START + "'";
  const std::string command = "XDG_CONFIG_HOME='" + (home / "config").string() + "' XDG_DATA_HOME='" +
                              (home / "data").string() + "' XDG_RUNTIME_DIR='" + (home / "runtime").string() +
                              "' " + run + " 2>/dev/null";
  StartFigures figures;
  const double cpu = ChildrenCpuSeconds();
  const auto start = std::chrono::steady_clock::now();
  FILE* child = ::popen(command.c_str(), "r");
  if (!child) return figures;
  char line[256];
  while (std::fgets(line, sizeof line, child)) {
    if (vyr::bench::PassChildLine(line) || std::string(line).rfind("shown ", 0) != 0) continue;
    figures.Time.Wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    figures.PeakKb = std::atol(line + 6);
    figures.Shown = true;
  }
  ::pclose(child);
  figures.Time.Cpu = ChildrenCpuSeconds() - cpu;
  return figures;
}

void StartToLogin(benchmark::State& state) {
  const auto home =
      std::filesystem::temp_directory_path() / ("vyr-bench-start-" + std::to_string(::getpid()));
  std::filesystem::remove_all(home);
  std::filesystem::create_directories(home / "runtime");
  std::filesystem::permissions(home / "runtime", std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::replace);
  for (auto _ : state) {
    const StartFigures first = StartChild(true, home);
    std::printf("%-40s %8.1f ms  peak resident %ld kB%s\n", "start to login, first start",
                first.Time.Wall * 1000, first.PeakKb, first.Shown ? "" : " (no login dialog)");
    std::vector<vyr::bench::Timing> own, bare;
    long ownPeak = 0, barePeak = 0;
    bool shown = first.Shown;
    for (int run = 0; run < 5; ++run) {
      const StartFigures base = StartChild(false, home);
      const StartFigures ours = StartChild(true, home);
      shown = shown && base.Shown && ours.Shown;
      bare.push_back(base.Time);
      own.push_back(ours.Time);
      ownPeak = std::max(ownPeak, ours.PeakKb);
      barePeak = std::max(barePeak, base.PeakKb);
    }
    if (!shown) state.SkipWithError("a start did not reach its dialog");
    const vyr::bench::MedianPair pair{vyr::bench::MedianTiming(own), vyr::bench::MedianTiming(bare)};
    vyr::bench::PrintRatio("start to login, later start", pair, 2.0);
    std::printf("%-40s peak resident %ld kB (bare start %ld kB)\n", "start to login", ownPeak, barePeak);
    state.counters["vs_bare_start"] = pair.Ratio();
    state.counters["own_ms"] = pair.Ours.Wall * 1000;
    state.counters["raw_ms"] = pair.Base.Wall * 1000;
    state.counters["first_ms"] = first.Time.Wall * 1000;
    state.counters["peak_kb"] = static_cast<double>(ownPeak);
  }
  std::filesystem::remove_all(home);
}
BENCHMARK(StartToLogin)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

void vyr::bench::RunProgramStartIfAsked() {
  if (std::getenv(kChildMode) != nullptr) StartProgram();
}

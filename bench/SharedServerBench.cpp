// A firm's workstations on one MariaDB database: 1, 4 and 16 processes of
// this bench, each a workstation with its own work folder, start at once on
// the test server (VYR_TEST_MARIADB_SOCKET) and repeat rounds of
//   save: a new declaration saved through the program's save (the data file
//         written, its registry row made and its columns kept up to date);
//   draw: a single-window message number (NewDXMsgNo);
//   list: the registry listed with every field read.
// Prints each count's throughput (operations a second over all workstations)
// and each operation's median and 95th-percentile wait, with where the wait
// went: the processor time the workstation itself spent, the time it and the
// server's threads stood ready without a processor, and the server's row-lock
// waits and deadlocks. Then the ratio of the throughput at 16 to that at 1
// (aim >= 4) and the worst 95th percentile over the single workstation's
// median (aim <= 10). Any number drawn twice, any
// failed operation and any message a workstation showed its user is counted
// and printed. Without the server the bench says so.
#include <benchmark/benchmark.h>
#include <mysql.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "BenchMasterForm.h"
#include "BenchTiming.h"
#include "common/CommonServices.h"
#include "common/Global.h"
#include "common/datafile/HeaderFields.h"
#include "common/registry/FileRegistryUpdates.h"
#include "common/registry/RegistryFilters.h"
#include "common/tables/DataSetTables.h"
#include "common/tables/RegistryTables.h"
#include "edi/singlewindow/messages/FileNumbers.h"
#include "formats/datafile/WorkTables.h"
#include "formats/datasave/DataFileSave.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/interaction/UiPort.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRegistryRows = 3000;  // rows the registry holds before the rounds
constexpr int kRounds = 30;          // rounds of each workstation (16 x 30 draws stay in a day's 999)
constexpr int kItems = 20;           // item rows of each saved declaration
constexpr int kItemFields = 40;
constexpr const char* kBusinessId = "12345678";

double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// A workstation's clocks: the wall, the processor time it used, and the time
// it was ready to run but waited for a processor (the kernel's schedstat).
struct Clocks {
  double Wall = 0, Cpu = 0, Queue = 0;

  // The wall is read last at the start of an operation and first at its
  // end, so that reading the other clocks stays outside its wait.
  static Clocks Start() {
    Clocks now;
    now.ReadOthers();
    now.Wall = Now();
    return now;
  }
  static Clocks Stop() {
    Clocks now;
    now.Wall = Now();
    now.ReadOthers();
    return now;
  }
  void ReadOthers() {
    timespec cpu{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
    Cpu = static_cast<double>(cpu.tv_sec) + static_cast<double>(cpu.tv_nsec) * 1e-9;
    std::ifstream schedstat("/proc/self/schedstat");
    double running = 0, waiting = 0;
    if (schedstat >> running >> waiting) Queue = waiting * 1e-9;
  }
  // "<wall> <cpu> <queue>" since from, in seconds.
  std::string Since(const Clocks& from) const {
    std::ostringstream text;
    text.precision(9);
    text << Wall - from.Wall << " " << Cpu - from.Cpu << " " << Queue - from.Queue;
    return text.str();
  }
};

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

fs::path Scratch(const std::string& parentPid, const std::string& what) {
  return fs::temp_directory_path() / ("vyr-bench-ws-" + parentPid + "-" + what);
}

vyr::DatabaseParams ServerParams(const std::string& socket, const std::string& database) {
  vyr::DatabaseParams params;
  params.Engine = vyr::DatabaseParams::EngineKind::MariaDB;
  params.Socket = socket;
  params.DatabaseName = database;
  params.User = "root";
  return params;
}

// --- one workstation ---------------------------------------------------------

// Answers as without a user and keeps each message a workstation would have
// shown, one line each, for the parent to count.
class MessageLog : public vyr::HeadlessUiPort {
 public:
  explicit MessageLog(const std::string& file) : out_(file) {}
  int ShowMessage(const vyr::MessageRequest& request) override {
    std::string line = request.Text;
    std::replace(line.begin(), line.end(), '\n', ' ');
    std::replace(line.begin(), line.end(), '\r', ' ');
    out_ << line << std::endl;
    return HeadlessUiPort::ShowMessage(request);
  }

 private:
  std::ofstream out_;
};

// A workstation's folders and its open declaration: a master form, the work
// tables holding a declaration of kItems items, and a folder its data files
// are saved in.
struct Workstation {
  std::string Work, Data;
};

Workstation PrepareWorkstation(const fs::path& root, int index) {
  vyr::ResetGlobalState();
  vyr::InstallCommonServices();
  fs::remove_all(root);
  auto folder = [&root](const char* name) {
    fs::create_directories(root / name);
    return vyr::FromFsPath(root / name) + vyr::kPathDelim;
  };
  const std::string rootText = vyr::FromFsPath(root) + vyr::kPathDelim;
  Workstation station{folder("work"), folder("data")};
  vyr::Global.ProgramPath = rootText;
  vyr::Global.WindowsPath = rootText;
  vyr::Global.WorkRootPath = rootText;
  vyr::Global.WorkMainPath = folder("main");
  vyr::Global.WorkDataPath = station.Work;
  vyr::Global.OPName = "WS" + std::to_string(index);
  vyr::Global.LocaleCountryCode = "886";
  vyr::Global.LoadedMasterFormPath = "/forms/IMPORT.DBT";
  vyr::Global.DataIEType = "I";
  vyr::Global.CanAgent = true;
  vyr::bench::MakeItemMasterForm(vyr::Global.WorkMainPath, kItemFields, 16);
  vyr::datafile::MakeWorkTables(station.Work, false, false);
  vyr::Table item("Item", station.Work);
  item.Open();
  for (int r = 0; r < kItems; ++r) {
    item.Append();
    for (int c = 0; c < kItemFields; ++c)
      item.Fields(c).SetAsString("\xB3\xF8\xC3\xF6" + std::to_string(r) + "-" + std::to_string(c));
    item.Post();
  }
  item.Close();
  return station;
}

std::size_t ListRegistry() {
  vyr::Query query("");
  vyr::BuildFileMgrFilter(vyr::FileMgrFilterInput{}, true).ApplyTo(query);
  query.Open();
  std::size_t total = 0;
  for (query.First(); !query.Eof(); query.Next())
    for (int c = 0; c < query.FieldCount(); ++c) total += query.Fields(c).AsString().size();
  return total;
}

// The workstation process: prepares, says it is ready, waits for the start
// and writes one line per operation ("save|draw|list <seconds> <cpu seconds>
// <queue seconds> <ok> [number]")
// and the span of its rounds.
void RunWorkstation(int index) {
  const std::string parent = Env("VYR_BENCH_WS_PARENT");
  const fs::path root = Scratch(parent, "station" + std::to_string(index));
  const Workstation station = PrepareWorkstation(root, index);
  vyr::InstallUiPort(std::make_shared<MessageLog>(Env("VYR_BENCH_WS_MESSAGES")));
  vyr::RegisterRegistryTables(vyr::TableCatalogue());
  vyr::RegisterDataSetTables(vyr::TableCatalogue());
  vyr::RegisterDatabase("VYR", ServerParams(Env("VYR_TEST_MARIADB_SOCKET"), Env("VYR_BENCH_WS_DATABASE")));
  vyr::FindDatabase("")->TableExists("FileMgr");  // connected before the start
  vyr::DetectRegistryColumns();

  std::ofstream(Env("VYR_BENCH_WS_READY")) << "ready\n";
  const std::string go = Env("VYR_BENCH_WS_GO");
  while (!fs::exists(go)) std::this_thread::sleep_for(std::chrono::milliseconds(2));

  std::ostringstream lines;
  lines.precision(17);
  const double start = Now();
  for (int round = 0; round < kRounds; ++round) {
    char name[32];
    std::snprintf(name, sizeof name, "W%02dR%03d.DBD", index, round);
    const std::string target = station.Data + name;
    Clocks at = Clocks::Start();
    const bool saved =
        vyr::RegisterDataFileInFileMgr(target, "\xB3\xF8\xC3\xF6") &&
        vyr::datasave::WriteDBDFile(station.Work, target, false, false, false, false, false, false);
    lines << "save " << Clocks::Stop().Since(at) << " " << saved << "\n";
    at = Clocks::Start();
    const std::string number = vyr::NewDXMsgNo(kBusinessId);
    lines << "draw " << Clocks::Stop().Since(at) << " " << !number.empty() << " " << number << "\n";
    at = Clocks::Start();
    const bool listed = ListRegistry() > 0;
    lines << "list " << Clocks::Stop().Since(at) << " " << listed << "\n";
  }
  lines << "span " << start << " " << Now() << "\n";
  std::ofstream(Env("VYR_BENCH_WS_OUT")) << lines.str();
  vyr::CloseAllDatabases();
  fs::remove_all(root);
}

// --- the parent ----------------------------------------------------------------

// The registry's rows before the rounds, in statements of 500 rows.
void FillRegistry(MYSQL* raw) {
  const std::string customer = vyr::Big5ToUtf8("\xB3\xF8\xC3\xF6");
  for (int start = 0; start < kRegistryRows; start += 500) {
    std::string sql =
        "INSERT INTO FileMgr (FilePath, FileName, OPName, Customer, Times, AppDate, AppNo) VALUES ";
    for (int r = start; r < std::min(start + 500, kRegistryRows); ++r) {
      char row[200];
      std::snprintf(row, sizeof row,
                    "%s('/data/registry/', 'F%d', 'OLD', '%s%d', %d, '2026-%02d-%02d', 'AA  %d')",
                    r == start ? "" : ",", r, customer.c_str(), r % 50, r % 300, 1 + r % 12, 1 + r % 28,
                    1000000000 + r);
      sql += row;
    }
    if (mysql_query(raw, sql.c_str()) != 0)
      std::printf("filling the registry failed: %s\n", mysql_error(raw));
  }
}

struct Operation {
  std::vector<double> Waits;
  std::vector<double> Cpu;    // of the workstation itself
  std::vector<double> Queue;  // the workstation waiting for a processor
  int Failed = 0;
};

struct CountResult {
  std::map<std::string, Operation> Operations;
  double Throughput = 0;
  int Duplicates = 0;
  int Messages = 0;
  std::string FirstMessage;
};

// A counter of the server's status (row-lock waits, their milliseconds,
// deadlocks), 0 when it cannot be read.
long long ServerStatus(MYSQL* raw, const std::string& name) {
  if (mysql_query(raw, ("SHOW GLOBAL STATUS LIKE '" + name + "'").c_str()) != 0) return 0;
  MYSQL_RES* result = mysql_store_result(raw);
  if (!result) return 0;
  long long value = 0;
  if (MYSQL_ROW row = mysql_fetch_row(result); row && row[1]) value = std::atoll(row[1]);
  mysql_free_result(result);
  return value;
}

// The time the server's threads together were ready to run but waited for a
// processor, in seconds (0 when the server's process cannot be read).
double ServerQueueSeconds(MYSQL* raw) {
  if (mysql_query(raw, "SELECT @@pid_file") != 0) return 0;
  MYSQL_RES* result = mysql_store_result(raw);
  if (!result) return 0;
  std::string pidFile;
  if (MYSQL_ROW row = mysql_fetch_row(result); row && row[0]) pidFile = row[0];
  mysql_free_result(result);
  long pid = 0;
  if (!(std::ifstream(pidFile) >> pid)) return 0;
  double waiting = 0;
  std::error_code code;
  for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", code)) {
    double running = 0, queued = 0;
    if (std::ifstream(task.path() / "schedstat") >> running >> queued) waiting += queued * 1e-9;
  }
  return waiting;
}

// The mean wait of an operation's slowest share and the part of it its
// workstation spent ready to run without a processor.
struct SlowShare {
  double Wait = 0, Queue = 0;
};

SlowShare SlowestShare(const Operation& operation, double share) {
  std::vector<std::size_t> order(operation.Waits.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(),
            [&](std::size_t a, std::size_t b) { return operation.Waits[a] > operation.Waits[b]; });
  const std::size_t taken = std::max<std::size_t>(1, static_cast<std::size_t>(share * order.size()));
  SlowShare slow;
  if (order.empty()) return slow;
  for (std::size_t i = 0; i < taken; ++i) {
    slow.Wait += operation.Waits[order[i]];
    slow.Queue += operation.Queue[order[i]];
  }
  slow.Wait /= static_cast<double>(taken);
  slow.Queue /= static_cast<double>(taken);
  return slow;
}

double Percentile(std::vector<double> values, double share) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const auto at = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1) + 0.5);
  return values[std::min(at, values.size() - 1)];
}

CountResult RunWorkstations(int count, const std::string& socket, const std::string& database) {
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  const std::string parent = std::to_string(::getpid());
  const fs::path folder = Scratch(parent, "run" + std::to_string(count));
  fs::remove_all(folder);
  fs::create_directories(folder);
  const fs::path go = folder / "go";
  std::vector<FILE*> children;
  for (int k = 0; k < count; ++k) {
    const std::string name = (folder / std::to_string(k)).string();
    const std::string command = "VYR_BENCH_WORKSTATION=" + std::to_string(k) +
                                " VYR_BENCH_WS_PARENT=" + parent + " VYR_BENCH_WS_DATABASE=" + database +
                                " VYR_TEST_MARIADB_SOCKET='" + socket + "' VYR_BENCH_WS_READY='" + name +
                                ".ready' VYR_BENCH_WS_OUT='" + name + ".out' VYR_BENCH_WS_MESSAGES='" + name +
                                ".messages' VYR_BENCH_WS_GO='" + go.string() + "' '" + self +
                                "' --benchmark_filter='^SharedServerWorkstations/' >/dev/null 2>&1";
    children.push_back(::popen(command.c_str(), "r"));
  }
  for (int k = 0; k < count; ++k)
    while (!fs::exists(folder / (std::to_string(k) + ".ready")))
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
  std::ofstream(go) << "go\n";
  for (FILE* child : children)
    if (child) ::pclose(child);

  CountResult result;
  std::multiset<std::string> numbers;
  double first = 1e300, last = 0;
  int done = 0;
  for (int k = 0; k < count; ++k) {
    std::ifstream in(folder / (std::to_string(k) + ".out"));
    for (std::string line; std::getline(in, line);) {
      std::istringstream fields(line);
      std::string what;
      fields >> what;
      if (what == "span") {
        double from = 0, to = 0;
        fields >> from >> to;
        first = std::min(first, from);
        last = std::max(last, to);
        continue;
      }
      double seconds = 0, cpu = 0, queue = 0;
      int ok = 0;
      std::string number;
      fields >> seconds >> cpu >> queue >> ok >> number;
      Operation& operation = result.Operations[what];
      operation.Waits.push_back(seconds);
      operation.Cpu.push_back(cpu);
      operation.Queue.push_back(queue);
      if (!ok) ++operation.Failed;
      if (what == "draw" && !number.empty()) numbers.insert(number);
      ++done;
    }
    std::ifstream shown(folder / (std::to_string(k) + ".messages"));
    for (std::string line; std::getline(shown, line);)
      if (!line.empty()) {
        if (result.FirstMessage.empty()) result.FirstMessage = vyr::Big5ToUtf8(line);
        ++result.Messages;
      }
  }
  for (auto it = numbers.begin(); it != numbers.end(); it = numbers.upper_bound(*it))
    result.Duplicates += static_cast<int>(numbers.count(*it)) - 1;
  const int expected = count * kRounds * 3;
  if (done != expected) {
    std::printf("%d workstations: %d of %d operations reported\n", count, done, expected);
    result.Messages += expected - done;
  }
  if (last > first) result.Throughput = done / (last - first);
  fs::remove_all(folder);
  return result;
}

void SharedServerWorkstations(benchmark::State& state) {
  for (auto _ : state) {
    if (const std::string index = Env("VYR_BENCH_WORKSTATION"); !index.empty()) {
      RunWorkstation(std::atoi(index.c_str()));
      continue;
    }
    const std::string socket = Env("VYR_TEST_MARIADB_SOCKET");
    if (socket.empty()) {
      std::printf("Shared server bench skipped: no test server (VYR_TEST_MARIADB_SOCKET unset)\n");
      continue;
    }
    MYSQL* raw = mysql_init(nullptr);
    if (!mysql_real_connect(raw, nullptr, "root", nullptr, nullptr, 0, socket.c_str(), 0)) {
      std::printf("Shared server bench skipped: %s\n", mysql_error(raw));
      mysql_close(raw);
      continue;
    }
    mysql_set_character_set(raw, "utf8mb4");
    const std::string database = "vyr_bench_ws_" + std::to_string(::getpid());
    mysql_query(raw, ("DROP DATABASE IF EXISTS `" + database + "`").c_str());
    mysql_query(raw,
                ("CREATE DATABASE `" + database + "` CHARACTER SET utf8mb4 COLLATE utf8mb4_bin").c_str());
    mysql_select_db(raw, database.c_str());
    vyr::RegisterRegistryTables(vyr::TableCatalogue());
    vyr::RegisterDataSetTables(vyr::TableCatalogue());
    vyr::RegisterDatabase("VYR", ServerParams(socket, database));
    {
      auto db = vyr::FindDatabase("");
      db->CreateTable(*vyr::TableCatalogue().Find("FileMgr"));
      db->CreateTable(*vyr::TableCatalogue().Find(vyr::kDXMsgNoTable));
    }
    vyr::CloseAllDatabases();
    FillRegistry(raw);

    if (std::ifstream load("/proc/loadavg"); load) {
      std::string minute;
      load >> minute;
      std::printf("machine load before the rounds: %s on %u processors\n", minute.c_str(),
                  std::thread::hardware_concurrency());
    }
    std::map<std::string, double> singleMedian;
    double singleThroughput = 0, throughputAt16 = 0, worstP95Ratio = 0;
    for (int count : {1, 4, 16}) {
      // Each count draws from a fresh day's counter and saves files of new names.
      mysql_query(raw, "DELETE FROM DXMsgNo");
      mysql_query(raw, "DELETE FROM FileMgr WHERE OPName <> 'OLD'");
      const long long lockWaits = ServerStatus(raw, "Innodb_row_lock_waits");
      const long long lockMs = ServerStatus(raw, "Innodb_row_lock_time");
      const long long deadlocks = ServerStatus(raw, "Innodb_deadlocks");
      const double serverQueue = ServerQueueSeconds(raw);
      const CountResult result = RunWorkstations(count, socket, database);
      std::printf(
          "%2d workstations: %7.1f operations/s; %d numbers drawn twice; %d messages to the user%s%s\n",
          count, result.Throughput, result.Duplicates, result.Messages,
          result.FirstMessage.empty() ? "" : ", the first: ", result.FirstMessage.c_str());
      std::printf(
          "    server: %lld row-lock waits, %lld ms waited on row locks, %lld deadlocks; its threads waited "
          "%.1f ms for a processor per operation\n",
          ServerStatus(raw, "Innodb_row_lock_waits") - lockWaits,
          ServerStatus(raw, "Innodb_row_lock_time") - lockMs,
          ServerStatus(raw, "Innodb_deadlocks") - deadlocks,
          (ServerQueueSeconds(raw) - serverQueue) * 1000 / std::max(1, count * kRounds * 3));
      for (const auto& [what, operation] : result.Operations) {
        const double median = vyr::bench::Median(operation.Waits);
        const double p95 = Percentile(operation.Waits, 0.95);
        if (count == 1) singleMedian[what] = median;
        const double ratio = singleMedian[what] > 0 ? p95 / singleMedian[what] : 0;
        worstP95Ratio = std::max(worstP95Ratio, ratio);
        std::printf(
            "    %-5s median %7.1f ms  p95 %7.1f ms  p95 over single median %5.2f  failed %d of %zu\n",
            what.c_str(), median * 1000, p95 * 1000, ratio, operation.Failed, operation.Waits.size());
        const SlowShare slow = SlowestShare(operation, 0.05);
        std::printf(
            "          own CPU median %6.2f ms, waiting for a processor median %6.2f ms; the slowest 5%%: "
            "%6.1f ms "
            "of which %6.1f ms waiting for a processor\n",
            vyr::bench::Median(operation.Cpu) * 1000, vyr::bench::Median(operation.Queue) * 1000,
            slow.Wait * 1000, slow.Queue * 1000);
      }
      if (count == 1) singleThroughput = result.Throughput;
      if (count == 16) throughputAt16 = result.Throughput;
      std::fflush(stdout);
    }
    const double scale = singleThroughput > 0 ? throughputAt16 / singleThroughput : 0;
    std::printf("throughput 16 over 1: %.2f (aim >= 4)%s; worst p95 over single median: %.2f (aim <= 10)%s\n",
                scale, scale >= 4 ? "" : " UNDER", worstP95Ratio, worstP95Ratio <= 10 ? "" : " OVER");
    mysql_query(raw, ("DROP DATABASE `" + database + "`").c_str());
    mysql_close(raw);
  }
}
BENCHMARK(SharedServerWorkstations)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

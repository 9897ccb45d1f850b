#include "support/WorkstationProcesses.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

extern char** environ;

namespace vyr::test {

std::vector<WorkstationRun> RunWorkstations(
    const std::string& test, int count, const std::vector<std::pair<std::string, std::string>>& environment) {
  const std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
  const std::filesystem::path scratch =
      std::filesystem::temp_directory_path() / ("vyr-workstations-" + std::to_string(::getpid()));
  std::filesystem::create_directories(scratch);
  std::vector<pid_t> children;
  std::vector<std::string> outputs;
  for (int index = 0; index < count; ++index) {
    std::vector<std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry) variables.emplace_back(*entry);
    for (const auto& [name, value] : environment) variables.push_back(name + "=" + value);
    variables.push_back("VYR_WORKSTATION_INDEX=" + std::to_string(index));
    std::vector<char*> envp;
    for (std::string& variable : variables) envp.push_back(variable.data());
    envp.push_back(nullptr);
    std::vector<std::string> arguments = {program, "--gtest_also_run_disabled_tests",
                                          "--gtest_filter=" + test};
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);

    outputs.push_back((scratch / ("workstation-" + std::to_string(index) + ".out")).string());
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputs.back().c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t child = -1;
    if (posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) child = -1;
    posix_spawn_file_actions_destroy(&actions);
    children.push_back(child);
  }
  std::vector<WorkstationRun> runs(children.size());
  for (std::size_t i = 0; i < children.size(); ++i) {
    int status = 0;
    if (children[i] > 0 && waitpid(children[i], &status, 0) == children[i] && WIFEXITED(status))
      runs[i].ExitCode = WEXITSTATUS(status);
    std::ifstream in(outputs[i], std::ios::binary);
    runs[i].Output.assign(std::istreambuf_iterator<char>(in), {});
  }
  std::error_code error;
  std::filesystem::remove_all(scratch, error);
  return runs;
}

int WorkstationIndex() {
  const char* index = std::getenv("VYR_WORKSTATION_INDEX");
  return index == nullptr ? -1 : std::atoi(index);
}

}  // namespace vyr::test

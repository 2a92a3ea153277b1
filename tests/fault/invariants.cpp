#include "invariants.h"

#include <map>
#include <optional>
#include <sstream>

namespace kestrova::fault {

namespace {

std::optional<std::string> Content(const Snapshot& snapshot, const std::string& name) {
  const auto it = snapshot.find(name);
  if (it == snapshot.end())
    return std::nullopt;
  return it->second;
}

std::string FirstLine(const std::string& text) {
  return text.substr(0, text.find('\n'));
}

// The program's sentence in its error output: the first line that ends a sentence. A tool shown
// in the program's own terminal may have written lines before it.
std::string Sentence(const std::string& err) {
  std::istringstream lines(err);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '.')
      return line;
  }
  return {};
}

}  // namespace

RunEnd EndOf(const testing::ProcessResult& run) {
  RunEnd end;
  end.exitCode = run.exitCode;
  end.failure = testing::FailureOfExit(run.exitCode);
  end.out = run.out;
  end.err = run.err;
  return end;
}

Verdict CheckRun(const PreparedScenario& prepared, const Snapshot& after, const RunEnd& end) {
  const Scenario& scenario = prepared.scenario;
  Verdict verdict;
  auto problem = [&verdict](std::string text) { verdict.problems.push_back(std::move(text)); };

  bool allNew = true;
  std::vector<std::string> changed;  // the game files that do not hold their old content
  int oldCount = 0;
  int newCount = 0;
  for (const std::string& file : scenario.gameFiles) {
    const auto now = Content(after, file);
    const auto old = Content(prepared.before, file);
    const auto fresh = Content(prepared.success, file);
    if (now != old && now != fresh) {
      verdict.notOldOrNew = true;
      problem(file + " holds neither its old nor its new content (" +
              (now ? std::to_string(now->size()) + " bytes" : std::string("missing")) + ")");
    }
    allNew = allNew && now == fresh;
    if (now != old)
      changed.push_back(file);
    if (file != scenario.gameFiles.back() && old != fresh) {  // the ID's four files
      oldCount += now == old;
      newCount += now == fresh;
    }
  }

  for (const auto& [backup, file] : scenario.backups) {
    const auto now = Content(after, backup);
    const auto old = Content(prepared.before, backup);
    if (old) {
      if (now != old) {
        verdict.notOldOrNew = true;
        problem("the existing backup " + backup + " was changed");
      }
    } else if (now) {
      if (now != Content(prepared.before, file)) {
        verdict.notOldOrNew = true;
        problem("the new backup " + backup + " is not a whole copy of " + file);
      }
    } else if (Content(after, file) != Content(prepared.before, file)) {
      verdict.notOldOrNew = true;
      problem(file + " was replaced before its backup " + backup + " was made");
    }
  }

  if (end.killed)
    return verdict;
  if (end.failure == FailureKind::None) {
    if (end.mustFail) {
      verdict.falseSuccess = true;
      problem("success was reported though the fault made a step fail");
    } else if (!allNew) {
      verdict.falseSuccess = true;
      problem("success was reported but the game files are not the new ones");
    }
    if (!end.outputLost && end.out.find(scenario.successMessage) == std::string::npos)
      problem("a success without the completion message: '" + FirstLine(end.out) + "'");
  } else if (end.failure) {
    const std::string sentence = Sentence(end.err);
    if (!end.outputLost && sentence.empty())
      problem("a failure without a sentence: '" + end.err.substr(0, 300) + "'");
    if (oldCount > 0 && newCount > 0) {
      verdict.mixed = true;
      problem("a failure left " + std::to_string(newCount) + " of the ID's files new and " +
              std::to_string(oldCount) + " old ('" + sentence + "')");
    } else if (*end.failure != FailureKind::PartlyChanged && !changed.empty()) {
      // Only a failure of kind PartlyChanged tells of changed game files.
      std::string files;
      for (const std::string& file : changed)
        files += " " + file;
      problem("a failure that was not of kind PartlyChanged (exit code " +
              std::to_string(end.exitCode) + ") left game files changed:" + files + " ('" +
              sentence + "')");
    }
  } else {
    problem("kestrova-cli ended with " + std::to_string(end.exitCode) + ": " + FirstLine(end.err));
  }
  return verdict;
}

void CheckFollowUp(const PreparedScenario& prepared, const std::filesystem::path& folder,
                   Verdict* verdict) {
  const testing::ProcessResult run = testing::RunCli(folder, FollowUpArgs(prepared.scenario));
  if (run.exitCode != 0) {
    verdict->problems.push_back("the following import failed: " + FirstLine(run.err));
    return;
  }
  Snapshot settled = TakeSnapshot(folder);
  // A FSH tool killed with the run may leave the temporary it wrote its archive to: the tool's
  // own file, which the program leaves alone.
  std::erase_if(settled, [](const auto& entry) { return IsToolTemporary(entry.first); });
  if (settled != prepared.settled)
    verdict->problems.push_back("after the following import the folder differs:\n" +
                                DescribeDifferences(prepared.settled, settled));
}

}  // namespace kestrova::fault

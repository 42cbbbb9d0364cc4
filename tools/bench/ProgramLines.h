// The bench runs itself again for the parts that must not share its process (the GPU path's
// counts, the floor's frames) and reads what the run prints.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace bench {

/// Runs `program` with `options` (each one word, passed as they are) on this process's cores and
/// gives the lines of its standard output, or nothing when it could not run or failed.
std::optional<std::vector<std::string>> ProgramLines(const std::filesystem::path& program, const std::string& options);

}  // namespace bench

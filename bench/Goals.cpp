/*
 * Gathers goals in one process-wide list, and writes each result row as a line of JSON at the end
 * of a file.
 */
#include "Goals.h"

#include <cstdlib>
#include <fstream>
#include <vector>

#include <nlohmann/json.hpp>

namespace gw::bench {

std::vector<Goal>& Registered() {
    // Built on first call, so static initialisers in other files can add goals in whatever order
    // they run.
    static std::vector<Goal> goals;
    return goals;
}

bool AddGoal(Goal goal) {
    Registered().push_back(std::move(goal));
    return true;
}

std::string GoalsPath() {
    const char* env = std::getenv("GW_BENCH_GOALS");
    return env && *env ? env : "bench-goals.jsonl";
}

void AppendRow(const GoalRow& row) {
    nlohmann::json j = {{"what", row.what},   {"figure", row.figure},
                        {"unit", row.unit},   {"reference", row.reference},
                        {"reference_name", row.referenceName},
                        {"goal", row.goal},   {"met", row.met},
                        {"measured", row.measured}};
    std::ofstream out(GoalsPath(), std::ios::app);
    // Invalid UTF-8 is replaced instead of throwing.
    out << j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
}

}  // namespace gw::bench

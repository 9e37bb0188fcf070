// gw_bench_table FILE: prints the goals file as a table (figure, reference, ratio, goal,
// verdict), in Markdown so that it can go into the README as it stands. Exits 1 when a
// goal was missed, 0 otherwise (rows that did not run are listed, not counted as missed).
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

namespace {

std::string Number(double v) {
    char buf[64];
    const double a = v < 0 ? -v : v;
    if (a >= 1000) std::snprintf(buf, sizeof buf, "%.0f", v);
    else std::snprintf(buf, sizeof buf, "%.3g", v);
    return buf;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gw_bench_table GOALS.jsonl\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::fprintf(stderr, "gw_bench_table: cannot read %s\n", argv[1]);
        return 2;
    }
    std::printf("| what | figure | reference | ratio | goal | verdict |\n");
    std::printf("|---|---|---|---|---|---|\n");
    std::string line;
    int missed = 0, lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (line.empty()) continue;
        const auto row = nlohmann::json::parse(line, nullptr, false);
        if (row.is_discarded() || !row.is_object()) {
            std::fprintf(stderr, "gw_bench_table: %s:%d is not a goal row\n", argv[1], lineNo);
            return 2;
        }
        const std::string what = row.value("what", "");
        const std::string unit = row.value("unit", "");
        const std::string goal = row.value("goal", "");
        const std::string refName = row.value("reference_name", "");
        if (!row.value("measured", true)) {
            std::printf("| %s | - | %s | - | %s | not run |\n", what.c_str(), refName.c_str(), goal.c_str());
            continue;
        }
        const double figure = row.value("figure", 0.0);
        const double reference = row.value("reference", 0.0);
        const bool met = row.value("met", false);
        if (!met) ++missed;
        const std::string ratio = reference != 0 ? Number(figure / reference) : std::string("-");
        std::printf("| %s | %s %s | %s %s (%s) | %s | %s | %s |\n", what.c_str(), Number(figure).c_str(),
                    unit.c_str(), Number(reference).c_str(), unit.c_str(), refName.c_str(), ratio.c_str(),
                    goal.c_str(), met ? "met" : "MISSED");
    }
    return missed ? 1 : 0;
}

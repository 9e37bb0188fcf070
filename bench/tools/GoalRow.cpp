// gw_bench_goal: appends one goal row to the goals file, for measurements made outside
// the benchmark program (a window under xvfb-run, a whole executable's memory).
//   gw_bench_goal --what TEXT --figure F --unit U --reference R --reference-name N
//                 --goal TEXT --met 0|1      (--not-run instead of --figure/--met)
#include <cstdio>
#include <cstdlib>
#include <string>

#include "../Goals.h"

int main(int argc, char** argv) {
    gw::bench::GoalRow row;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--not-run") {
            row.measured = false;
            continue;
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "gw_bench_goal: %s needs a value\n", arg.c_str());
            return 2;
        }
        const std::string value = argv[++i];
        char* end = nullptr;
        auto number = [&](double& out) {
            out = std::strtod(value.c_str(), &end);
            return end && *end == '\0' && !value.empty();
        };
        bool ok = true;
        if (arg == "--what") row.what = value;
        else if (arg == "--unit") row.unit = value;
        else if (arg == "--reference-name") row.referenceName = value;
        else if (arg == "--goal") row.goal = value;
        else if (arg == "--figure") ok = number(row.figure);
        else if (arg == "--reference") ok = number(row.reference);
        else if (arg == "--met") row.met = value == "1" || value == "true";
        else {
            std::fprintf(stderr, "gw_bench_goal: unknown option %s\n", arg.c_str());
            return 2;
        }
        if (!ok) {
            std::fprintf(stderr, "gw_bench_goal: %s wants a number, not '%s'\n", arg.c_str(), value.c_str());
            return 2;
        }
    }
    if (row.what.empty()) {
        std::fprintf(stderr, "gw_bench_goal: --what is required\n");
        return 2;
    }
    gw::bench::AppendRow(row);
    return 0;
}

// Saved data as the main thread sees it: a preference write followed by Save(), against a
// plain SQLite insert in WAL mode, and against folding and syncing on the spot (a full
// checkpoint after each write, as Save() did before it had a writer thread).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "Goals.h"
#include "platform/core/Log.h"
#include "platform/store/SaveStore.h"
#include "tests/support/TempDir.h"

namespace gw {
namespace {

constexpr int kWrites = 1500;

// Times each iteration of the loop and reports the median and 99th percentile in us.
template <typename Step>
void TimeEach(benchmark::State& state, Step step) {
    std::vector<double> us;
    us.reserve(kWrites);
    int n = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        step(n++);
        us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(us.begin(), us.end());
    state.counters["median us"] = us[us.size() / 2];
    state.counters["p99 us"] = us[std::min(us.size() - 1, us.size() * 99 / 100)];
}

// What the profile screen does: one value written, then Save().
void WriteProfileValue(SaveStore& store, int n) {
    switch (n % 4) {
        case 0: store.SetString("Username", "Player " + std::to_string(n)); break;
        case 1: store.SetInt("UserAge", n % 90); break;
        case 2: store.SetInt("SelectedAvatar", n % 8); break;
        default: store.SetInt("SelectedFlag", n % 12); break;
    }
}

void BM_PrefWriteAndSave(benchmark::State& state) {
    Log::SetEcho(false);
    // In $TMPDIR, which must be on a disk for syncing to cost what it does for the player.
    test::TempDir dir;
    std::unique_ptr<SaveStore> store = SaveStore::Open(dir.path + "/prefs.db", nullptr);
    if (!store) return state.SkipWithError("no store");
    TimeEach(state, [&](int n) {
        WriteProfileValue(*store, n);
        store->Save();
    });
    store->WaitForSave();
}
BENCHMARK(BM_PrefWriteAndSave)->Iterations(kWrites)->Unit(benchmark::kMicrosecond);

void BM_PrefWriteAndSyncedCheckpoint(benchmark::State& state) {
    Log::SetEcho(false);
    test::TempDir dir;
    const std::string file = dir.path + "/prefs.db";
    std::unique_ptr<SaveStore> store = SaveStore::Open(file, nullptr);
    sqlite3* own = nullptr;
    // A first read opens the log on this connection; without one a checkpoint does nothing.
    if (!store || sqlite3_open(file.c_str(), &own) != SQLITE_OK ||
        sqlite3_exec(own, "PRAGMA synchronous = NORMAL; SELECT count(*) FROM sqlite_schema", nullptr, nullptr,
                     nullptr) != SQLITE_OK)
        return state.SkipWithError("no store");
    TimeEach(state, [&](int n) {
        WriteProfileValue(*store, n);
        sqlite3_wal_checkpoint_v2(own, "main", SQLITE_CHECKPOINT_FULL, nullptr, nullptr);
    });
    sqlite3_close(own);
}
BENCHMARK(BM_PrefWriteAndSyncedCheckpoint)->Iterations(kWrites)->Unit(benchmark::kMicrosecond);

void BM_PlainWalInsert(benchmark::State& state) {
    test::TempDir dir;
    sqlite3* db = nullptr;
    sqlite3_stmt* insert = nullptr;
    if (sqlite3_open((dir.path + "/plain.db").c_str(), &db) != SQLITE_OK ||
        sqlite3_exec(db, "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; "
                         "CREATE TABLE t (k INTEGER PRIMARY KEY, v TEXT)", nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db, "INSERT INTO t (k, v) VALUES (?1, ?2)", -1, &insert, nullptr) != SQLITE_OK)
        return state.SkipWithError("no database");
    TimeEach(state, [&](int n) {
        const std::string value = "Player " + std::to_string(n);
        sqlite3_bind_int(insert, 1, n);
        sqlite3_bind_text(insert, 2, value.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    });
    sqlite3_finalize(insert);
    sqlite3_close(db);
}
BENCHMARK(BM_PlainWalInsert)->Iterations(kWrites)->Unit(benchmark::kMicrosecond);

GW_BENCH_GOAL(saveOnMainThread, {
    .what = "Save() as the main thread sees it: write + Save, p99 over 1,500 writes",
    .figureRun = "BM_PrefWriteAndSave/iterations:1500", .figureCounter = "p99 us",
    .referenceRun = "BM_PlainWalInsert/iterations:1500", .referenceCounter = "p99 us",
    .referenceName = "plain SQLite insert, WAL", .unit = "us", .goal = "<= 1 ms",
    .met = [](double f, double) { return f <= 1000; } });

}  // namespace
}  // namespace gw

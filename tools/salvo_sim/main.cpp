// salvo-sim: how strong the computer's three levels are, from the game's own
// targeting and salvo rules played headless over seeded games.
//
//   build/tools/salvo-sim [--games N] [--seed S] [--threads T]
//
// The tables go to standard output as Markdown and follow from the seed and
// the number of games alone; the run time goes to standard error.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "match.h"
#include "shooter.h"
#include "stats.h"

namespace {

struct Options {
    int games = 10'000;
    std::uint64_t seed = 1;
    unsigned threads = std::max(1u, std::thread::hardware_concurrency());
};

bool ParseOptions(int argc, char* argv[], Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (!std::strcmp(argv[i], "--games") && hasValue)
            options.games = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--seed") && hasValue)
            options.seed = std::strtoull(argv[++i], nullptr, 10);
        else if (!std::strcmp(argv[i], "--threads") && hasValue)
            options.threads = unsigned(std::max(1, std::atoi(argv[++i])));
        else
            return false;
    }
    return options.games > 0;
}

// Game i always gets the same seed whichever thread plays it, so the tables
// do not depend on the number of threads.
template <typename Result>
std::vector<Result> PlayAll(int games, unsigned threads, const std::function<Result(int)>& play)
{
    std::vector<Result> results(static_cast<std::size_t>(games));
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t)
        workers.emplace_back([&, t] {
            for (int i = int(t); i < games; i += int(threads))
                results[std::size_t(i)] = play(i);
        });
    for (std::thread& worker : workers)
        worker.join();
    return results;
}

std::uint64_t GameSeed(std::uint64_t base, int table, int row, int game)
{
    return ((base * 31 + std::uint64_t(table)) * 1'000'003 + std::uint64_t(row)) * 100'000'007 + std::uint64_t(game);
}

std::string Percent(double rate)
{
    char text[16];
    std::snprintf(text, sizeof text, "%.1f %%", 100 * rate);
    return text;
}

// A shooter that marks no untried cell would never end a game: the tables
// would mean nothing, so the run stops with the reason.
[[noreturn]] void Unfinished(const std::string& what)
{
    std::fprintf(stderr, "salvo-sim: %s did not end within %d salvos: a shooter marks cells already tried\n",
                 what.c_str(), MaxSalvos);
    std::exit(1);
}

std::string Interval(const Proportion& p)
{
    return Percent(p.low) + " … " + Percent(p.high);
}

std::string Name(Shooter shooter)
{
    return std::string(ShooterName(shooter));
}

void PrintSinking(const Options& options)
{
    std::printf("Salvos to sink a random fleet, 24 shots a salvo and nobody firing back (%d fleets a level):\n\n",
                options.games);
    std::printf("| level | mean | median | 90th percentile |\n|---|---:|---:|---:|\n");
    for (const SkillLevelEntry& level : SkillLevels) {
        const Shooter shooter{level.level};
        const auto salvos = PlayAll<int>(options.games, options.threads, [&](int i) {
            return SalvosToSink(shooter, GameSeed(options.seed, 0, int(LevelIndex(level.level)), i));
        });
        if (std::find(salvos.begin(), salvos.end(), -1) != salvos.end())
            Unfinished("a sinking by " + Name(shooter));
        const Spread spread = SpreadOf(salvos);
        std::printf("| %s | %.2f | %.1f | %.0f |\n", Name(shooter).c_str(), spread.mean, spread.median, spread.p90);
    }
}

struct Pairing {
    Shooter a;
    Shooter b;
};

// Each level against every weaker one, then each against the uniform yardstick.
std::vector<Pairing> Pairings()
{
    std::vector<Pairing> pairings;
    for (std::size_t a = 1; a < SkillLevels.size(); ++a)
        for (std::size_t b = 0; b < a; ++b)
            pairings.push_back({{SkillLevels[a].level}, {SkillLevels[b].level}});
    for (const SkillLevelEntry& level : SkillLevels)
        pairings.push_back({{level.level}, UniformShooter});
    return pairings;
}

struct Tally {
    long aWins = 0;
    long firstWins = 0;
    long games = 0;
    std::vector<int> salvos;
};

Tally PlayPairing(const Options& options, const Pairing& pairing, int row)
{
    // Even games A fires first, odd games B does.
    const auto duels = PlayAll<DuelResult>(options.games, options.threads, [&](int i) {
        const bool aFirst = i % 2 == 0;
        return PlayDuel(aFirst ? pairing.a : pairing.b, aFirst ? pairing.b : pairing.a,
                        GameSeed(options.seed, 1, row, i));
    });
    Tally tally;
    for (int i = 0; i < options.games; ++i) {
        const DuelResult& duel = duels[std::size_t(i)];
        const bool aFirst = i % 2 == 0;
        if (duel.winner < 0)
            Unfinished("a duel of " + Name(pairing.a) + " and " + Name(pairing.b));
        tally.aWins += (duel.winner == 0) == aFirst;
        tally.firstWins += duel.winner == 0;
        tally.salvos.push_back(duel.salvos);
    }
    tally.games = options.games;
    return tally;
}

void PrintDuels(const Options& options)
{
    const std::vector<Pairing> pairings = Pairings();
    std::printf("\nDuels, %d games a pairing, the first shooter alternated; 95 %% Wilson intervals:\n\n",
                options.games);
    std::printf("| A | B | A wins | 95 %% CI | first shooter wins | 95 %% CI | salvos a game (mean) |\n"
                "|---|---|---:|---|---:|---|---:|\n");
    long firstWins = 0;
    long games = 0;
    for (std::size_t row = 0; row < pairings.size(); ++row) {
        const Pairing& pairing = pairings[row];
        const Tally tally = PlayPairing(options, pairing, int(row));
        const Proportion a = WilsonInterval(tally.aWins, tally.games);
        const Proportion first = WilsonInterval(tally.firstWins, tally.games);
        std::printf("| %s | %s | %s | %s | %s | %s | %.2f |\n", Name(pairing.a).c_str(), Name(pairing.b).c_str(),
                    Percent(a.rate).c_str(), Interval(a).c_str(), Percent(first.rate).c_str(),
                    Interval(first).c_str(), SpreadOf(tally.salvos).mean);
        firstWins += tally.firstWins;
        games += tally.games;
    }
    const Proportion first = WilsonInterval(firstWins, games);
    std::printf("\nFirst shooter's advantage over all %ld games: wins %s (95 %% CI %s), %+.1f points over an even "
                "chance.\n",
                games, Percent(first.rate).c_str(), Interval(first).c_str(), 100 * (first.rate - 0.5));
}

} // namespace

int main(int argc, char* argv[])
{
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: %s [--games N] [--seed S] [--threads T]\n", argv[0]);
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    PrintSinking(options);
    PrintDuels(options);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::fprintf(stderr, "salvo-sim: %d games a row, seed %llu, %u threads, %.1f s\n", options.games,
                 static_cast<unsigned long long>(options.seed), options.threads, took.count());
    return 0;
}

#include "stats.h"

#include <algorithm>
#include <cmath>
#include <numeric>

Spread SpreadOf(std::vector<int> sample)
{
    Spread spread;
    if (sample.empty())
        return spread;
    std::sort(sample.begin(), sample.end());
    const std::size_t n = sample.size();
    spread.mean = std::accumulate(sample.begin(), sample.end(), 0.0) / double(n);
    spread.median = n % 2 ? sample[n / 2] : (sample[n / 2 - 1] + sample[n / 2]) / 2.0;
    const auto rank = static_cast<std::size_t>(std::ceil(0.9 * double(n)));
    spread.p90 = sample[std::max<std::size_t>(rank, 1) - 1];
    return spread;
}

Proportion WilsonInterval(long successes, long trials)
{
    Proportion p;
    if (trials <= 0)
        return p;
    constexpr double z = 1.959963984540054;
    const double n = double(trials);
    const double rate = double(successes) / n;
    const double z2 = z * z;
    const double centre = (rate + z2 / (2 * n)) / (1 + z2 / n);
    const double half = z / (1 + z2 / n) * std::sqrt(rate * (1 - rate) / n + z2 / (4 * n * n));
    p.rate = rate;
    p.low = std::max(0.0, centre - half);
    p.high = std::min(1.0, centre + half);
    return p;
}

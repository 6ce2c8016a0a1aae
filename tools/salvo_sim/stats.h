// The summaries the simulator prints: a sample's mean, median and 90th
// percentile, and a win rate with its 95 % Wilson interval.
#pragma once

#include <vector>

struct Spread {
    double mean = 0;
    double median = 0;
    double p90 = 0;
};

// Nearest-rank percentiles; the median of an even count is the mean of the middle two.
Spread SpreadOf(std::vector<int> sample);

struct Proportion {
    double rate = 0;
    double low = 0;
    double high = 0;
};

// Wilson's score interval for z = 1.96: unlike the normal approximation it
// stays inside 0 … 1 and is sound near either end.
Proportion WilsonInterval(long successes, long trials);

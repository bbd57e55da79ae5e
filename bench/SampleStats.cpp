/*
 * Sorts the samples once, on construction, so that the extremes are the two ends of the vector and
 * a percentile is a single lookup. An empty set gives 0.
 */
#include "SampleStats.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace quillfin::bench {

SampleStats::SampleStats(std::vector<double> values) : sorted_(std::move(values))
{
    std::sort(sorted_.begin(), sorted_.end());
}

double SampleStats::mean() const
{
    if (sorted_.empty())
        return 0.0;
    return std::accumulate(sorted_.begin(), sorted_.end(), 0.0) / static_cast<double>(sorted_.size());
}

double SampleStats::min() const
{
    return sorted_.empty() ? 0.0 : sorted_.front();
}

double SampleStats::max() const
{
    return sorted_.empty() ? 0.0 : sorted_.back();
}

double SampleStats::percentile(double p) const
{
    if (sorted_.empty())
        return 0.0;
    // Of 5 values, p = 50 gives 2.5, rounded up to rank 3, index 2; p = 0 gives rank 0, held to
    // index 0.
    const double rank = std::ceil(p / 100.0 * static_cast<double>(sorted_.size()));
    const std::size_t index = rank < 1.0 ? 0 : static_cast<std::size_t>(rank) - 1;
    return sorted_[std::min(index, sorted_.size() - 1)];
}

}  // namespace quillfin::bench

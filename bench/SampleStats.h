#pragma once

#include <string>
#include <vector>

namespace quillfin::bench {

// Order statistics of a set of measurements in milliseconds, for the printed tables.
class SampleStats {
public:
    explicit SampleStats(std::vector<double> values);

    std::size_t count() const { return sorted_.size(); }
    double mean() const;
    double min() const;
    double max() const;
    // Nearest-rank percentile, p in [0, 100]; 0 for an empty set.
    double percentile(double p) const;
    double median() const { return percentile(50.0); }

private:
    std::vector<double> sorted_;
};

}  // namespace quillfin::bench

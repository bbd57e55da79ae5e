// BoundedWork on its own, on every platform whose programs use it: the work's result when it ends
// in time, nothing once the bound has run out, and work that outlives its caller still has all
// it touches. The work is held at a Gate the test opens.
#include "Gate.h"

#include "store/BoundedWork.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>

using quillfin::store::BoundedWork;
using quillfin::testing::Gate;

namespace {

TEST(BoundedWorkTest, GivesTheResultInTimeAndNothingAfterTheBound)
{
    EXPECT_EQ(BoundedWork::run<int>(std::chrono::milliseconds(60000), [] { return 5; }), std::optional<int>(5));

    const auto gate = Gate::make();
    const auto seen = std::make_shared<std::string>();
    std::optional<std::string> result;
    auto running = std::async(std::launch::async, [&] {
        result = BoundedWork::run<std::string>(std::chrono::milliseconds(50), [gate, seen] {
            gate->pass();
            *seen = "ran to its end";
            return *seen;
        });
    });
    const bool returned = running.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    if (!returned)
        gate->open();  // so that a failing case ends rather than hangs
    running.get();
    ASSERT_TRUE(returned) << "the caller waited for the held work";
    EXPECT_EQ(result, std::nullopt);
    gate->open();
    // The held work ends on its own values once let go; its result goes nowhere.
    for (int i = 0; i < 2000 && seen.use_count() > 1; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(seen.use_count(), 1) << "the held work did not end";
    EXPECT_EQ(*seen, "ran to its end");
}

}  // namespace

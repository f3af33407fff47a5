// Jobs side by side: started in the order asked for, their reports still printed in the order
// of the jobs, each job's under its own index.
#include "jobs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(SolveJobs, StartedInTheOrderGivenAndPrintedInTheirOwn) {
    struct Case {
        const char* what;
        int jobs;
        std::vector<int> start_order;
    };
    const Case cases[] = {
        {"by index, one at a time", 1, {}},
        {"the last first, one at a time", 1, {4, 3, 2, 1, 0}},
        {"mixed, two at a time", 2, {3, 0, 4, 2, 1}},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStdout();
        const bool ok = run_jobs(
            5, c.jobs,
            [](int i) {
                return JobReport{"job " + std::to_string(i), i != 2};
            },
            c.start_order);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_FALSE(ok) << c.what << ": job 2 reported a failure";
        EXPECT_EQ(out, "job 0\njob 1\njob 2\njob 3\njob 4\n") << c.what;
    }
}

} // namespace

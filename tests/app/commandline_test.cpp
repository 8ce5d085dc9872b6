#include "app/commandline.h"

#include <gtest/gtest.h>

TEST(CommandLine, Parses) {
    CommandLine c = CommandLine::parse({"ruradiz", "--root", "/d", "--run", "yedekle"});
    EXPECT_TRUE(c.error.isEmpty());
    EXPECT_EQ(c.root, "/d");
    EXPECT_EQ(c.job, "yedekle");
    EXPECT_TRUE(CommandLine::parse({"ruradiz", "--help"}).help);
    EXPECT_FALSE(CommandLine::parse({"ruradiz", "--run"}).error.isEmpty());
    EXPECT_FALSE(CommandLine::parse({"ruradiz", "--bogus"}).error.isEmpty());
    EXPECT_TRUE(CommandLine::parse({"ruradiz"}).job.isEmpty());
}

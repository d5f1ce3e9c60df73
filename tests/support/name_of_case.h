#pragma once

#include <gtest/gtest.h>

#include <string>

namespace test_support {

// Names parameterised cases by their `name` member.
struct NameOfCase {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& tested) const {
        return tested.param.name;
    }
};

}  // namespace test_support

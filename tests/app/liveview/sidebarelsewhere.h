// The process's side bar goes to the first video surface made. Tests that look at surfaces of
// their own make that first surface before any test runs, so the bar lies over none of theirs.
#pragma once

#include "qsubwidget.h"

#include <gtest/gtest.h>
#include <memory>

class SideBarElsewhere : public testing::Environment
{
public:
    void SetUp() override { m_surface = std::make_unique<QSubWidget>(nullptr, 0); }
    void TearDown() override { m_surface.reset(); }

private:
    std::unique_ptr<QSubWidget> m_surface;
};

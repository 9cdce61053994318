/*
 * Checks that a QApplication already exists when a test body runs.
 */
#include <QApplication>
#include <gtest/gtest.h>

TEST(TestHarness, RunsWithAnApplicationObject)
{
    ASSERT_NE(QApplication::instance(), nullptr);
}

#include "model/SystemHistory.h"

#include <QApplication>

#include <gtest/gtest.h>

// Widget tests run headless: the application lives on the offscreen platform.
// A change made outside an undo step fails the test that made it.
int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    CSystemHistory::SetFaultHandler([](const std::string& strText) { ADD_FAILURE() << strText; });
    return RUN_ALL_TESTS();
}

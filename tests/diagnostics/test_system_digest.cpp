#include "diagnostics/SystemDigest.h"
#include "model/CheckSystems.h"
#include "model/SystemFixture.h"

#include <functional>

using namespace CheckSystems;

namespace {

class SystemDigestTest : public SystemTest {
protected:
    SystemDigestTest() { Equation(sys, kBlueA3, {{kBlueA1}}); }
};

} // namespace

// A recording names its system by the digest, so what the controller
// reports and where the technician stands or saved the file leave it as it
// is; what the system does changes it.
TEST_F(SystemDigestTest, FollowsTheDesignNotItsUse) {
    const struct {
        const char* szChange;
        std::function<void(CSystem&)> fnChange;
        bool bSame;
    } cases[] = {
        {"a reported state", [](CSystem& s) { s.SetChannelStateAt(0, 0, 0, 1); }, true},
        {"the file's path", [](CSystem& s) { s.SetFilePath("/media/usb/COACH7.DVX"); }, true},
        {"the current channel",
         [](CSystem& s) {
             s.SetCurModule(3);
             s.SetCurChannel(4);
         },
         true},
        {"an equation", [](CSystem& s) { Equation(s, kBlueA3, {{kBlueA2}}); }, false},
        {"a label", [](CSystem& s) { Label(s, kBlueA3, "DOME LAMP"); }, false},
        {"a timer", [](CSystem& s) { s.SetTimerReloadFromCount(0, 5); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szChange);
        const std::string strBefore = SystemSha256(sys);
        EXPECT_EQ(strBefore.size(), 64u);
        c.fnChange(sys);
        EXPECT_EQ(SystemSha256(sys) == strBefore, c.bSame);
    }
}

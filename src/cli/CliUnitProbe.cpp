/*
 * Opens the device and sends the link query. A local event loop then runs until a line ending
 * arrives, the device is lost or the wait runs out.
 */
#include "cli/CliUnitProbe.h"

#include "controls/SerialControl.h"
#include "link/ControllerProtocol.h"

#include <QEventLoop>
#include <QTimer>

bool CCliUnitProbe::Answers(std::chrono::milliseconds wait) {
    CSerialControl port;
    port.SetDeviceName(m_strDevice);
    port.SetSettings(CControllerProtocol::kLineSettings);
    // Every received character raises an event, so a short answer is not held back.
    port.SetRThreshold(1);
    if (!port.SetPortOpen(true))
        return false;
    QEventLoop loop;
    bool bAnswered = false;
    QObject::connect(&port, &CSerialControl::OnComm, &loop, [&] {
        const short nEvent = port.GetCommEvent();
        // Each chunk is read once, and the newline counts in whichever chunk brings it.
        if (nEvent == CSerialControl::EventReceive && port.GetInput().contains('\n'))
            bAnswered = true;
        if (bAnswered || nEvent == CSerialControl::EventDeviceLost)
            loop.quit();
    });
    QTimer::singleShot(wait, &loop, &QEventLoop::quit);
    port.SetOutput(CControllerProtocol::kLinkQueryFrame);
    loop.exec();
    port.SetPortOpen(false);
    return bAnswered;
}

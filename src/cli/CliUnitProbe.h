#pragma once

#include <QString>

#include <chrono>

// Asks whether a controller answers on a serial device: opens it, sends the
// link query the window sends when its port opens, and waits a while for an
// answer line. The device is closed again afterwards, for the line that will
// program the unit; a device that cannot be opened (an adapter unplugged, a
// link that is gone) answers nothing.
class CCliUnitProbe {
public:
    explicit CCliUnitProbe(QString strDevice) : m_strDevice(std::move(strDevice)) {}

    bool Answers(std::chrono::milliseconds wait);

private:
    QString m_strDevice;
};

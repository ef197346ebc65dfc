#pragma once

// What happens on a controller's link, for those that follow it beside
// the window that drives it (a recording): the status lines decoded and
// the frames that change what the controller reports or how it runs. Each
// is told once it has happened; the defaults ignore it.
class CLinkObserver {
public:
    virtual ~CLinkObserver() = default;
    // The loop's states are stored in the system.
    virtual void OnStatusLine(short /*nLoop*/) {}
    // A channel's state was forced from Corvel.
    virtual void OnChannelForced(short /*nIndex*/, bool /*bOn*/) {}
    virtual void OnProcessorSwitched(bool /*bOn*/) {}
    virtual void OnLoopMonitorSwitched(short /*nLoop*/, bool /*bOn*/) {}
    // The controller was told to stop (true) or go on sending.
    virtual void OnLinkPaused(bool /*bPaused*/) {}
    virtual void OnPortOpenChanged(bool /*bOpen*/) {}
};

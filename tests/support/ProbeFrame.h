#pragma once

#include "model/System.h"
#include "moduletypes/ModuleTypes.h"
#include "shell/MainFrame.h"
#include "shell/Settings.h"

#include <QSettings>
#include <QTemporaryDir>

#include <string>

class CShellServices;

// What a probe program's main window stands on: a system, settings, a
// module type library and a profile in a folder of its own that goes with
// it. The probes run on a display a test starts and report what they see.
class CProbeFrame {
public:
    explicit CProbeFrame(CShellServices& shell);

    CMainFrame& Frame() { return m_frame; }

private:
    QTemporaryDir m_dir;
    std::string m_strDir = m_dir.path().toStdString();
    CSystem m_system;
    CSettings m_param;
    CModuleTypes m_types;
    QSettings m_profile;
    CMainFrame m_frame;
};

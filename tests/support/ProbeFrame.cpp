/*
 * Builds a probe's main window on parts that all live in one temporary folder, then gives the
 * window a fixed 800 by 600 size.
 */
#include "support/ProbeFrame.h"

// Members are built in declaration order, so m_dir and m_strDir exist before the parts that take
// them.
CProbeFrame::CProbeFrame(CShellServices& shell)
    : m_system(shell, m_strDir), m_param(m_strDir, shell), m_types(m_strDir, shell),
      m_profile(m_dir.filePath("profile.ini"), QSettings::IniFormat),
      m_frame(m_system, m_param, m_types, shell, m_profile) {
    m_frame.resize(800, 600);
}

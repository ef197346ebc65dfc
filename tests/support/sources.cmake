target_sources(corvel_tests PRIVATE
    support/test_main.cpp
    support/ShellRecorder.h
    support/ShellRecorder.cpp
    support/TempDir.h
    support/Mnemonics.h
    support/FileBytes.h
    support/FileSizeLimit.h
    support/PtyPeer.h
    support/RequireTool.h
    support/PtyPeer.cpp
    support/PortOneDevice.h
    support/ScopedEnvironment.h
    support/PaintCounter.h
    support/Screenshot.h
    support/Screenshot.cpp
    support/ManagedDisplay.h
    support/ManagedDisplay.cpp
    support/ModalScript.h
    support/ModalScript.cpp
    support/WorkbookReader.h
    support/WorkbookReader.cpp
)

# What the probe programs' main windows stand on.
add_library(corvel_probe_frame STATIC support/ProbeFrame.cpp support/ProbeFrame.h)
target_link_libraries(corvel_probe_frame PUBLIC corvel_ui)
target_include_directories(corvel_probe_frame PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})

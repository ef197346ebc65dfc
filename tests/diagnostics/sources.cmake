target_sources(corvel_tests PRIVATE
    diagnostics/LampClicks.h
    diagnostics/test_loop_status_controller.cpp
    diagnostics/test_loop_status_viewer.cpp
    diagnostics/test_lamp_grid_keys.cpp
    diagnostics/test_lamp_accessibility.cpp
    diagnostics/test_diagnostics_endtoend.cpp
    diagnostics/test_loop_reports.cpp
    diagnostics/test_logic_view.cpp
    diagnostics/test_logic_view_endtoend.cpp
    diagnostics/test_side_explorer.cpp
    diagnostics/test_lamp_atspi.cpp
    diagnostics/test_lane_view.cpp
    diagnostics/test_recorder_window.cpp
    diagnostics/test_recording.cpp
    diagnostics/test_recording_time.cpp
    diagnostics/test_recorded_facts.cpp
    diagnostics/test_vcd.cpp
    diagnostics/test_recorder.cpp
    diagnostics/test_recorder_endtoend.cpp
    diagnostics/test_recorder_focus.cpp
    diagnostics/test_system_digest.cpp
)
add_executable(lamp_probe diagnostics/LampProbe.cpp)
target_link_libraries(lamp_probe PRIVATE corvel_ui)
target_compile_definitions(corvel_tests PRIVATE
    LAMP_PROBE_PATH="$<TARGET_FILE:lamp_probe>"
    LAMP_ATSPI_SCRIPT="${CMAKE_CURRENT_SOURCE_DIR}/diagnostics/lamp_atspi.py")
add_dependencies(corvel_tests lamp_probe)
add_executable(recorder_focus_probe diagnostics/RecorderFocusProbe.cpp)
target_link_libraries(recorder_focus_probe PRIVATE corvel_probe_frame)
target_compile_definitions(corvel_tests PRIVATE
    RECORDER_FOCUS_PROBE_PATH="$<TARGET_FILE:recorder_focus_probe>")
add_dependencies(corvel_tests recorder_focus_probe)

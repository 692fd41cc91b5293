# The core's sources, each listed once: the desktop's libraries and the browser's build take them
# from here.
set(tolvane_model_sources
  model/area_table.cpp model/area_table.h
  model/lesson_state.cpp model/lesson_state.h
  model/motion.cpp model/motion.h
  model/numbers.cpp model/numbers.h)
set(tolvane_raster_sources
  raster/blocks.cpp raster/blocks.h
  raster/border_fill.cpp raster/border_fill.h
  raster/canvas.h raster/colors.h raster/geometry.h raster/glyph_cache.h raster/glyphs.h raster/image.h
  raster/damage.cpp raster/damage.h
  raster/history.cpp raster/history.h
  raster/overlay.cpp raster/overlay.h
  raster/pen.cpp raster/pen.h
  raster/picture.cpp raster/picture.h
  raster/surface.cpp raster/surface.h)
set(tolvane_window_sources
  window/board.h window/form1_design.h window/pieces.h
  window/overlays.cpp window/overlays.h)
set(tolvane_platform_sources
  platform/controls.h
  platform/form1_window.cpp platform/form1_window.h)
set(tolvane_lesson_sources
  blackboard/description.cpp blackboard/description.h
  blackboard/drag_drop.cpp blackboard/drag_drop.h
  blackboard/figure.cpp blackboard/figure.h
  blackboard/frame_markers.cpp blackboard/frame_markers.h
  blackboard/tray_outlines.cpp blackboard/tray_outlines.h
  panels/graph_panel.cpp panels/graph_panel.h
  panels/table_panel.cpp panels/table_panel.h
  commands/automatic_run.cpp
  commands/form1.cpp commands/form1.h
  commands/startup.cpp
  commands/step_commands.cpp
  commands/view_toggles.cpp)
set(tolvane_core_sources ${tolvane_model_sources} ${tolvane_raster_sources}
  ${tolvane_window_sources} ${tolvane_platform_sources} ${tolvane_lesson_sources})

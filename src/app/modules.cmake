# Every module the game is made of; the app links them all and registers their types.
set(WS_APP_MODULES
  engine_core engine_automation engine_prefs engine_navigation engine_physics engine_graphics
  engine_media engine_ui engine_input engine_device engine_ui_steps
  game_state game_framework game_hunt game_ads game_rewards game_menus game_presentation
  sdk_ballistics sdk_weaponkit sdk_touch sdk_review sdk_carousel
  app_window app_audio)

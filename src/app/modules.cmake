# Every module the game is made of; the app links them all and registers their types.
set(WS_APP_MODULES engine_core engine_automation engine_prefs engine_navigation game_state)

# Every module the game is made of; the app links them all and registers their types.
set(WS_APP_MODULES engine_core engine_automation)

#pragma once
// Script steps that drive the game as a player would:
//
//   {"click": "Canvas/Pause/Button"}      click a UI element by path (fails if refused)
//   {"input": {"axes": {"Horizontal": 1}, "buttons": ["Jump"], "keys": ["Escape"]}}
//                                          hold input until a later "input" changes it;
//                                          a "buttons" / "keys" list is the whole held set,
//                                          so what an earlier step held and this one does
//                                          not list is released; axes not named keep
//                                          their value
//   {"expect": {"text": {"path": "Canvas/HUD/Time", "equals": "12"}}}
//                                          the Text at the path reads exactly that
//                                          ("contains" instead checks a part)
namespace engine {
void registerUiSteps();
}

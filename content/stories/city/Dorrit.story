// Dorrit by the city's west side: remembers meeting the player in a flag and laughs at her plans.
global bool DorritMet = false
global bool TobbinAsked = false
global int PellowPranks = 0

section start
  if DorritMet
    say "You again! Seen any odd socks lying about?" @N.Dorrit
  else
    say "Psst! New in town? I'm Dorrit." @N.Dorrit
  endif
  goto menu

section menu
  choice once "What are you up to?" -> plans
  choice always "Nice to meet you, Dorrit!" -> met

section plans
  say "Swapping every sock in the city. Shh!" @N.Dorrit @R.Dorrit.Laugh
  goto menu

section met
  say "Likewise! Come back any time." @N.Dorrit @F.DorritMet.True @R.Dorrit.Cheer
  choice always "End chat" -> end

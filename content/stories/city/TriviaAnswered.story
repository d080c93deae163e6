// The quiz host once this visit's question has been asked.
global bool DorritMet = false
global bool TobbinAsked = false
global int PellowPranks = 0

section start
  say "One question a visit! Come back another time." @N.Quiz_Host
  choice always "Will do." -> end

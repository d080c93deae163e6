// Pellow south-west of the square: counts the pranks she has bragged about.
global bool DorritMet = false
global bool TobbinAsked = false
global int PellowPranks = 0

section start
  set PellowPranks = PellowPranks + 1
  if PellowPranks == 1
    say "Pellow's the name, pranks are the game." @N.Pellow
  else
    say "Another prank pulled! That's one more for the tally." @N.Pellow @R.Pellow.Laugh
  endif
  choice always "Good luck with that!" -> end

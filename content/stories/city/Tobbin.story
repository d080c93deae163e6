// Tobbin north of the square: hands out his errand to the sandbox.
global bool DorritMet = false
global bool TobbinAsked = false
global int PellowPranks = 0

section start
  if TobbinAsked
    goto again
  endif
  say "Tobbin here. Ever been through the door down south?" @N.Tobbin
  choice once "Not yet." -> errand
  choice once "Maybe later." -> later

section errand
  set TobbinAsked = true
  say "Then go and tell me what's behind it!" @N.Tobbin @Q.TobbinErrand
  choice always "Deal!" -> end

section later
  say "Suit yourself." @N.Tobbin @R.Tobbin.Negative
  choice always "See you." -> end

section again
  say "Well? What's behind that door?" @N.Tobbin
  choice always "I'll go and look." -> end

// The quiz host's question: the question line is filled in by the trivia giver, and its
// first choice is the correct answer.
global bool DorritMet = false
global bool TobbinAsked = false
global int PellowPranks = 0

section start
  say "Pop quiz about the city! Ready?" @N.Quiz_Host
  choice always "Ready!" -> ask

section ask
  say "[QUESTION]" @N.Quiz_Host
  choice once "Correct" -> right
  choice once "Wrong" -> wrong
  choice once "Wrong" -> wrong
  choice once "Wrong" -> wrong

section right
  say "Correct! Your prize comes right up." @N.Quiz_Host @R.Quiz Host.Cheer
  choice always "Thanks!" -> end

section wrong
  say "Nope! Better luck next visit." @N.Quiz_Host @R.Quiz Host.Laugh
  choice always "Aw, shucks." -> end

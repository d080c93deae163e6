// The globals every conversation shares. Each one is kept in the game flag of the same name
// while a conversation runs, so every conversation declares all of them. No currency here:
// coins and gems only change through the game's own payouts.
global bool DorritMet = false
global bool TobbinAsked = false
global int PellowPranks = 0


// The corner shop's clerk: the conversation always ends in the shop.
global bool DorritMet = false
global bool TobbinAsked = false
global int PellowPranks = 0

section start
  say "Welcome to the corner shop!" @N.Shop_Clerk
  choice always "Show me what you've got." -> shop

section shop
  say "Right this way." @N.Shop_Clerk @E.OpenShop

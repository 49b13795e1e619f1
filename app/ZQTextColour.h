#pragma once
// The three text colours of the person table and the record outline, decided
// by the marks that validation leaves on nodes.

enum class ZQTextColour { Black, Orange, Red };

// "black", "orange" or "red", as fernlow-cli prints them.
inline const char* textColourName(ZQTextColour colour) {
  switch (colour) {
    case ZQTextColour::Orange: return "orange";
    case ZQTextColour::Red: return "red";
    case ZQTextColour::Black: break;
  }
  return "black";
}

// The values the design steps hand on to one another.
#pragma once

namespace tc {

struct DesignValues {
    float voltage = 0;      // transformer output, volts RMS
    float currentMa = 0;    // transformer output rating, milliamperes
    float impedance = 0;    // Z, ohms
    float frequency = 0;    // operating frequency, MHz
    float capacitance = 0;  // tank C, microfarads
    float reactanceXC = 0;  // ohms
    float reactanceXL = 0;  // ohms
    float inductance = 0;   // primary L, microhenries
};

}  // namespace tc

/*
 * Builds the default simulation: a lightly noisy hammer on input 0 and the three-mode structure on
 * inputs 1 .. 3, each input given its own mode-shape gain from shapes.
 */
#include "DaqSimulation.h"

DaqSimulation DaqSimulation::Default()
{
    DaqSimulation sim;
    sim.astInputs[0].eSource = eSourceHammer;
    sim.astInputs[0].dNoiseRms = 0.02;
    const double shapes[] = {1.0, 0.6, -0.4};
    for (int i = 1; i < k_nInputs; ++i) {
        sim.astInputs[static_cast<std::size_t>(i)].eSource = eSourceStructure;
        sim.astInputs[static_cast<std::size_t>(i)].dGain = shapes[i - 1];
        sim.astInputs[static_cast<std::size_t>(i)].dNoiseRms = 0.0002;
    }
    sim.astModes = {{85.0, 0.02, 0.2}, {240.0, 0.015, 0.12}, {610.0, 0.01, 0.08}};
    return sim;
}

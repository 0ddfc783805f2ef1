// Perceptual luma, never below zero; needs the prelude's perceptionalLumaCoeff.
float getLumaPerceptional(vec3 c) { return max(0.0, dot(c, perceptionalLumaCoeff)); }

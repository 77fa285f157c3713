export async function buildSounds() { return "none"; }

// Runs one command of the pipeline and answers its standard output; a failure carries the
// command line and what it wrote to standard error.

import { execFile } from 'node:child_process';
import { promisify } from 'node:util';

// The command itself, for callers that read its output even when it fails.
export const run = promisify(execFile);

export async function sh(cmd, argv) {
  try {
    return (await run(cmd, argv, { maxBuffer: 64 << 20 })).stdout;
  } catch (e) {
    throw new Error(`${cmd} ${argv.join(' ')}\n${e.stderr || e.message}`);
  }
}

#!/usr/bin/env node
// Readies a built site for offline play: copies the service worker beside index.html, lists every file
// of the build in build-files.json and writes the build's id into both, so a new build is a new worker
// and each worker caches and serves its own build only. Run it last, once every file is in place:
//   node platform/web/phone/stamp-build.mjs build/web
// The id is a hash of the files' names and contents: the same files give the same id.
import { createHash } from "node:crypto";
import { readdirSync, readFileSync, writeFileSync } from "node:fs";
import { dirname, join, relative, sep } from "node:path";
import { fileURLToPath } from "node:url";

const WORKER = "sw.js";
const LIST = "build-files.json";
const BUILD_LINE = /^const BUILD = "[^"\n]*";$/m;

function filesUnder(root, dir = root) {
  const found = [];
  for (const entry of readdirSync(dir, { withFileTypes: true })) {
    if (entry.name.startsWith(".")) continue;
    const path = join(dir, entry.name);
    if (entry.isDirectory()) found.push(...filesUnder(root, path));
    else if (entry.isFile()) found.push(relative(root, path).split(sep).join("/"));
  }
  return found;
}

export function stampBuild(site) {
  const files = filesUnder(site)
    .filter((file) => file !== WORKER && file !== LIST)
    .sort();
  const hash = createHash("sha256");
  for (const file of files) {
    hash.update(file).update("\0").update(readFileSync(join(site, file))).update("\0");
  }
  const worker = readFileSync(join(dirname(fileURLToPath(import.meta.url)), WORKER), "utf8");
  hash.update(worker);
  const build = hash.digest("hex").slice(0, 16);
  if (!BUILD_LINE.test(worker)) throw new Error(`${WORKER} has no build line to stamp`);
  writeFileSync(join(site, WORKER), worker.replace(BUILD_LINE, `const BUILD = "${build}";`));
  writeFileSync(join(site, LIST), JSON.stringify({ build, files }, null, 1) + "\n");
  return { build, files };
}

if (process.argv[1] && fileURLToPath(import.meta.url) === process.argv[1]) {
  const site = process.argv[2];
  if (!site) {
    console.error("usage: stamp-build.mjs SITE_DIR");
    process.exit(2);
  }
  try {
    const { build, files } = stampBuild(site);
    console.log(`${site}: build ${build}, ${files.length} files listed for the service worker`);
  } catch (error) {
    console.error(`stamp-build: ${error.message}`);
    process.exit(1);
  }
}

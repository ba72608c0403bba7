// The page in headless Chromium, as a person uses it.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { openBrowser, servePage } from './support/browser.mjs';

let browser;
before(async () => {
  browser = await openBrowser();
});
after(async () => {
  await browser?.close();
});

for (const isolate of [true, false]) {
  test(`the page ${isolate ? 'isolated' : 'not isolated'} names the engine and says how it runs`, async () => {
    const server = await servePage({ isolate });
    const page = await browser.context.newPage();
    try {
      await page.goto(server.url);
      await page.locator('#engine-name', { hasText: 'Quill Vesk 0210' }).waitFor({ timeout: 30000 });
      const build = await page.locator('#engine-build').textContent();
      if (isolate) assert.match(build, /^threaded build, up to \d+ threads/);
      else assert.match(build, /^single-threaded build/);
    } finally {
      await page.close();
      await server.close();
    }
  });
}

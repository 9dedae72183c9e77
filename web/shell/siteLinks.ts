// The addresses the About box links to. They are settings of the product, kept
// here in one place; the release build's web sites go in instead of these.
export const PRODUCT_NAME = 'Brenvale';

/** The product's web site, and the text its link shows (the address without scheme). */
export const PRODUCT_SITE_URL = 'https://brenvale.example';
export const PRODUCT_SITE_LABEL = PRODUCT_SITE_URL.replace(/^https?:\/\//, '');

export const DEVELOPER_NAME = 'Tarnwick Ltd';
export const DEVELOPER_SITE_URL = 'https://tarnwick.example';
